/*
 * Turns a command-line word into a stored name: strict UTF-8 decoding, then optionally the space
 * filtering a name dialog applies, then TypedNameProblem's check, whose reason becomes the error.
 */
#include "name_argument.h"

#include "common/name_text.h"
#include "model/edit_filters.h"

namespace mousectl {

using namespace mousecfg;

Result<std::u16string> NameArgument(const std::string& word, bool drop_spaces) {
    auto name = Utf8ToUtf16Strict(word);
    if (!name) {
        return Error{"a name must be UTF-8 text; this one is not"};
    }
    if (drop_spaces) {
        *name = FilterSpaces(*name).text;
    }
    // A non-empty problem text refuses the name with that reason.
    if (const std::string problem = TypedNameProblem(*name); !problem.empty()) {
        return Error{problem};
    }
    return std::move(*name);
}

} // namespace mousectl
