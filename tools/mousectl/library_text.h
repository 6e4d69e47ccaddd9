#pragma once
// Text and JSON for macro and gun records: one-line summaries for the library
// listings, and whole records with their actions or bullets for inspect.
// Overloaded per record type so that the listings can be written once. Names
// in the text are printable (see PrintableText); JSON has them exactly.

#include "json_writer.h"
#include "model/gun_record.h"
#include "model/macro_record.h"

#include <cstddef>
#include <ostream>
#include <span>
#include <string>

namespace mousectl {

// "folder Games" or "macro Games/Reload: 3 actions, loop 1, locked".
std::string Summary(const mousecfg::MacroRecord& macro);
// "folder Rifles" or "gun Rifles/ak: 30 bullets, loop byte 0".
std::string Summary(const mousecfg::GunRecord& gun);
// The same, appended to `out`.
void AppendSummary(TextBuffer& out, const mousecfg::MacroRecord& macro);
void AppendSummary(TextBuffer& out, const mousecfg::GunRecord& gun);

// The record as a JSON object: its library index and fields; with `detail`
// also its valid actions or bullets. `folder_name` is the record's folder
// name written as JSON already (JsonWriter::Add without a key): a listing
// writes it once for all the records of a folder.
void WriteRecordJson(JsonWriter& json, const mousecfg::MacroRecord& macro, std::size_t index,
                     std::string_view folder_name, bool detail);
void WriteRecordJson(JsonWriter& json, const mousecfg::GunRecord& gun, std::size_t index,
                     std::string_view folder_name, bool detail);

// The summary, then one indented line per valid action or bullet.
void PrintRecord(std::ostream& out, const mousecfg::MacroRecord& macro);
void PrintRecord(std::ostream& out, const mousecfg::GunRecord& gun);

// "A down", "L_Button up", "move to (-5, 20)", followed by ", 30 ms".
std::string MacroActionText(const mousecfg::MacroAction& action);

// Every record with its index: text lines or a JSON array of whole records.
template <class Record>
void PrintRecords(std::ostream& out, std::span<const Record> records, bool json);

} // namespace mousectl
