#pragma once
// A name given on the command line for something to be made or renamed. The
// same for every command: UTF-8 text, no control characters, at most 49
// UTF-16 units as it will be stored. A name is refused with the reason, never
// cut or changed silently (only the spaces a name dialog drops are dropped).

#include "common/result.h"

#include <string>

namespace mousectl {

mousecfg::Result<std::u16string> NameArgument(const std::string& word, bool drop_spaces);

} // namespace mousectl
