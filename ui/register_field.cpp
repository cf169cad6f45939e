/*
 * Puts a value into its bits of a state byte, and turns field values into edit text and back.
 */
#include "ui/register_field.h"

#include <cstdio>

#include "core/typed_hex.h"
#include "platform/ini_file.h"

namespace orvane {

void WriteField(StateBlock& state, const RegisterField& field, int value) {
  uint8_t& byte = StateBytes(state)[field.offset];
  // With shift 4 and width 3 the mask is 0x70: writing 0xA to the byte 0x8F stores 0x20 in the
  // field's place and gives 0xAF.
  const int mask = FieldMask(field);
  byte = static_cast<uint8_t>((byte & ~mask) | ((value << field.shift) & mask));
}

std::string FieldText(const RegisterField& field, int value) {
  char text[16];
  if (field.format == FieldFormat::kDecimal) {
    std::snprintf(text, sizeof text, "%d", value);
  } else {
    // Rounded up to whole digits: 5 bits take (5 + 3) / 4 = 2, so the value 3 reads "03".
    std::snprintf(text, sizeof text, "%0*X", (field.width + 3) / 4, static_cast<unsigned>(value));
  }
  return text;
}

int ParseFieldText(const RegisterField& field, std::string_view text) {
  if (field.format == FieldFormat::kDecimal) return ParseConfigInteger(text).value_or(0);
  return static_cast<int>(TypedHexOrZero(text));
}

}  // namespace orvane
