// Every form of the instruction table, written by name, assembles to its own
// opcode and size, and the disassembler reads it back as written.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "core/bus.h"
#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "tests/support/test_machine.h"

namespace orvane {
namespace {

// Sample values: a word, a byte, and for relative branches the branch's own
// address ($), which the disassembler shows as the target.
constexpr const char* kWordSample = "1234";
constexpr const char* kByteSample = "56";

bool IsRelative(int operation) {
  return operation == kJrs || operation == kJrl || operation == kCars || operation == kCarl ||
         operation == kDjr;
}

std::string Hex4(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// The operand type's name with its nn / nnnn replaced by `replacement`
// (`source` true: as source text, with the h suffix of hexadecimal numbers).
std::string OperandWith(int operation, int type, bool source, int address) {
  std::string name = OperandTypeName(type);
  const size_t word = name.find("nnnn"), byte = name.find("nn");
  if (byte == std::string::npos) return name;
  const bool is_word = word != std::string::npos;
  std::string value = is_word ? kWordSample : kByteSample;
  if (IsRelative(operation) && type != kAbs16) {
    value = source ? "$" : Hex4(address);
  } else if (source) {
    value += "h";
  }
  name.replace(byte, is_word ? 4 : 2, value);
  return name;
}

std::string FormLabel(int index) { return std::string("f").append(std::to_string(index)); }

enum class Spelling { kTable, kPlain, kLower };

std::string Mnemonic(int operation, Spelling spelling) {
  std::string name = OperationName(operation);
  if (spelling == Spelling::kPlain && name.size() > 2 && name.back() == 'w') name.pop_back();
  if (spelling == Spelling::kLower) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

// One line per form: "f<index>: MNEMONIC OPERANDS", and an end label.
std::string AllFormsSource(Spelling spelling) {
  const InstructionTable& table = InstructionTableSource();
  std::string text = "        .org 0x100\n";
  for (int i = 0; i < kInstructionCount; ++i) {
    const InstructionEntry& e = table[i];
    if (e.operation == kBad) continue;
    std::string line = FormLabel(i) + ": " + Mnemonic(e.operation, spelling);
    if (e.operand_type1 != kNoOperand) {
      line.append(" ").append(OperandWith(e.operation, e.operand_type1, true, 0));
    }
    if (e.operand_type2 != kNoOperand) {
      line.append(", ").append(OperandWith(e.operation, e.operand_type2, true, 0));
    }
    if (spelling == Spelling::kLower) {
      for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    text += line + "\n";
  }
  return text + "end:\n";
}

TEST(AllFormsTest, EachFormAssemblesToItsOpcodeAndDisassemblesAsWritten) {
  testing::TestMachine tm(AllFormsSource(Spelling::kTable));
  Bus& bus = tm.machine().bus();
  const InstructionTable& table = tm.machine().instruction_table();
  Labels no_labels;
  Disassembler disassembler(bus, table, no_labels);

  int next_index = -1;  // the form after the current one, for its address
  for (int i = 0; i < kInstructionCount; ++i) {
    const InstructionEntry& e = table[i];
    if (e.operation == kBad) continue;
    next_index = i + 1;
    while (next_index < kInstructionCount && table[next_index].operation == kBad) ++next_index;
    const int a = tm.Symbol(FormLabel(i));
    const int next = tm.Symbol(next_index < kInstructionCount ? FormLabel(next_index) : "end");
    SCOPED_TRACE(InstructionDescription(e) + " (index " + std::to_string(i) + ")");

    EXPECT_EQ(TableIndexOf(bus.ReadByte(a, kAccessNone), bus.ReadByte(a + 1, kAccessNone)), i);
    EXPECT_EQ(next - a, e.size);

    char head[16];
    std::snprintf(head, sizeof head, "%-4s ", OperationName(e.operation));
    std::string expected = head;
    if (e.operand_type1 != kNoOperand)
      expected += OperandWith(e.operation, e.operand_type1, false, a);
    if (e.operand_type2 != kNoOperand)
      expected += ", " + OperandWith(e.operation, e.operand_type2, false, a);
    EXPECT_EQ(disassembler.InstructionText(e, a), expected);
  }
}

// LD BA,[HL] is LDw BA,[HL]: the plain name reaches the 16-bit forms, and
// mnemonics, registers and conditions are read in any case.
TEST(AllFormsTest, PlainNamesAndLowerCaseGiveTheSameImage) {
  const s88asm::AssemblyResult table_names = s88asm::Assemble(AllFormsSource(Spelling::kTable));
  ASSERT_TRUE(table_names.ok);
  for (Spelling spelling : {Spelling::kPlain, Spelling::kLower}) {
    const s88asm::AssemblyResult other = s88asm::Assemble(AllFormsSource(spelling));
    for (const auto& error : other.errors) ADD_FAILURE() << error.Text();
    EXPECT_EQ(other.image, table_names.image);
  }
}

TEST(AllFormsTest, TheSixteenBitNameDoesNotReachEightBitForms) {
  const s88asm::AssemblyResult result = s88asm::Assemble("  LDw A, B\n", "w.s");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].Text(), "w.s:1: no form of LDw takes A, B");
}

}  // namespace
}  // namespace orvane
