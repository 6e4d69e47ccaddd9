#include "record_view.h"

#include <cstdio>

namespace mousectl {

RecordView& RecordView::Add(Field field) {
    fields_.push_back(std::move(field));
    return *this;
}

RecordView& RecordView::Number(std::string_view key, std::int64_t value, std::string_view label,
                               std::string text) {
    const std::string number = std::to_string(value);
    return Add({std::string(key), number, std::string(label), text.empty() ? number : text, {}});
}

RecordView& RecordView::Text(std::string_view key, std::string value, std::string_view label) {
    return Add({std::string(key), JsonString(value), std::string(label), std::move(value), {}});
}

RecordView& RecordView::Switch(std::string_view key, std::int64_t value, std::string_view label) {
    return Number(key, value, label, value != 0 ? "on" : "off");
}

RecordView& RecordView::Strings(std::string_view key, std::vector<std::string> values,
                                std::string_view label) {
    std::vector<std::string> json;
    std::string text;
    for (const std::string& value : values) {
        json.push_back(JsonString(value));
        text += (text.empty() ? "" : " ") + value;
    }
    return Add({std::string(key), JsonArray(json), std::string(label), text, {}});
}

RecordView& RecordView::Switches(std::string_view key, const std::vector<std::int64_t>& values,
                                 std::string_view label) {
    std::vector<std::string> json;
    std::string text;
    for (const std::int64_t value : values) {
        json.push_back(std::to_string(value));
        text += std::string(text.empty() ? "" : " ") + (value != 0 ? "on" : "off");
    }
    return Add({std::string(key), JsonArray(json), std::string(label), text, {}});
}

RecordView& RecordView::Records(std::string_view key, std::vector<RecordView> items,
                                std::string_view label) {
    std::vector<std::string> json;
    for (const RecordView& item : items) {
        json.push_back(item.Json());
    }
    return Add({std::string(key), JsonArray(json), std::string(label), {}, std::move(items)});
}

RecordView& RecordView::Title(std::string title) {
    title_ = std::move(title);
    return *this;
}

std::string RecordView::Json() const {
    std::string body;
    for (const Field& field : fields_) {
        if (field.key.empty()) {
            continue;
        }
        body += (body.empty() ? "" : ",") + JsonString(field.key) + ":" + field.json;
    }
    return "{" + body + "}";
}

std::string RecordView::Line() const {
    std::string parts;
    for (const Field& field : fields_) {
        if (!field.label.empty()) {
            parts += (parts.empty() ? "" : ", ") + field.label + " " + field.text;
        }
    }
    return title_.empty() ? parts : title_ + ": " + parts;
}

void RecordView::Print(std::ostream& out) const {
    for (const Field& field : fields_) {
        if (field.label.empty()) {
            continue;
        }
        if (field.items.empty()) {
            out << field.label << ": " << field.text << "\n";
        } else {
            out << field.label << ":\n";
            for (const RecordView& item : field.items) {
                out << "  " << item.Line() << "\n";
            }
        }
    }
}

std::string JsonString(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

// Runs of characters that need no escape are copied as they are.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte != '"' && byte != '\\' && byte >= 0x20) {
            continue;
        }
        out.append(text, run, i - run);
        run = i + 1;
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += text[i];
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        }
    }
    out.append(text, run);
    out += '"';
}

std::string JsonArray(const std::vector<std::string>& items) {
    std::size_t size = 2 + items.size();
    for (const std::string& item : items) {
        size += item.size();
    }
    std::string out;
    out.reserve(size);
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        out += items[i];
    }
    out += ']';
    return out;
}

} // namespace mousectl
