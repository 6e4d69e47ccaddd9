// The desktop's system libraries are opened on first use; one that is missing,
// or lacks a function we call, counts as absent instead of failing the call.
#include "desktop/system_library.h"

#include <cmath>
#include <gtest/gtest.h>

extern "C" double mousecfg_no_such_function(double);

namespace mousecfg {
namespace {

#define MATH_FUNCTIONS(F) F(cos)
#define MISSING_LIBRARY_FUNCTIONS(F) F(cos)
#define MISSING_FUNCTION_FUNCTIONS(F) F(cos) F(mousecfg_no_such_function)
MOUSECFG_SYSTEM_LIBRARY(MathLibrary, "libm.so.6", MATH_FUNCTIONS)
MOUSECFG_SYSTEM_LIBRARY(MissingLibrary, "libmousecfg-none.so.0", MISSING_LIBRARY_FUNCTIONS)
MOUSECFG_SYSTEM_LIBRARY(IncompleteLibrary, "libm.so.6", MISSING_FUNCTION_FUNCTIONS)

TEST(SystemLibrary, BoundOnceWhenCompleteAbsentOtherwise) {
    const MathLibrary* math = MathLibrary::Get();
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(math, MathLibrary::Get()) << "bound once";
    EXPECT_DOUBLE_EQ(math->cos(0.0), 1.0);
    EXPECT_EQ(MissingLibrary::Get(), nullptr);
    EXPECT_EQ(IncompleteLibrary::Get(), nullptr);
}

} // namespace
} // namespace mousecfg
