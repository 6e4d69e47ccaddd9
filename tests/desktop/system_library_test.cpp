// The desktop's system libraries are opened on first use; one that is missing,
// or lacks a function we call, counts as absent instead of failing the call.
#include "desktop/system_library.h"

#include <cmath>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

struct MathLibrary {
    double (*cos)(double);
    double (*no_such_function)(double);
};

TEST(SystemLibrary, BoundWhenCompleteAbsentOtherwise) {
    const auto cos_only = [](MathLibrary& f, auto&& visit) { visit("cos", f.cos); };
    const std::optional<MathLibrary> math = BindSystemLibrary<MathLibrary>("libm.so.6", cos_only);
    ASSERT_TRUE(math.has_value());
    EXPECT_DOUBLE_EQ(math->cos(0.0), 1.0);
    EXPECT_FALSE(BindSystemLibrary<MathLibrary>("libmousecfg-none.so.0", cos_only));
    EXPECT_FALSE(BindSystemLibrary<MathLibrary>("libm.so.6", [](MathLibrary& f, auto&& visit) {
        visit("cos", f.cos);
        visit("mousecfg_no_such_function", f.no_such_function);
    }));
}

} // namespace
} // namespace mousecfg
