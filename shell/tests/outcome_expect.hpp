/*
 * Checks a command's outcome for success or failure first, because the value or error is compared
 * only once that holds; a mismatch prints the opposite side's content.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "commands/outcome.hpp"

namespace lumaro::testing {

inline void expect_value(const Outcome& outcome, const Json& expected) {
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome.result(), expected);
}

inline void expect_error(const Outcome& outcome, const std::string& expected) {
  ASSERT_FALSE(outcome.ok()) << outcome.result().dump();
  EXPECT_EQ(outcome.error(), expected);
}

}  // namespace lumaro::testing
