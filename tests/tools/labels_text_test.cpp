// The labels file the emulator reads back into its label table.
#include <gtest/gtest.h>

#include <sstream>

#include "cpu/labels.h"
#include "tests/tools/asm_test_util.h"

namespace orvane::s88asm {
namespace {

TEST(LabelsTextTest, LabelsReadBackAtTheirAddresses) {
  const AssemblyResult result = Assemble(
      "LIMIT .equ 0x40\n"
      "  .org 0xAB\n"
      "start: NOP\n"
      "@again: JRS @again\n"
      "  .org 0xF123\n"
      "ram_flag:\n");
  ASSERT_TRUE(result.ok);
  const std::string text = LabelsCfgText(result);
  EXPECT_EQ(text, "start=00AB\nstart@again=00AC\nram_flag=F123\n");

  Labels labels;
  std::istringstream in(text);
  labels.Read(in);
  EXPECT_EQ(labels.At(0x00AB), "start");
  EXPECT_EQ(labels.At(0x00AC), "start@again");
  EXPECT_EQ(labels.At(0xF123), "ram_flag");
  EXPECT_EQ(labels.At(0x0040), "");  // constants are not labels
}

}  // namespace
}  // namespace orvane::s88asm
