/*
 * Turns text typed by the user into range-checked numbers, with an empty string for success and a
 * refusal sentence otherwise. The whole-number parsers share ParseDigits, which converts first and
 * compares with the range afterwards, and ParseHexRange runs ParseHex on each side of the dots. An
 * output argument may already hold a number when the text is refused, so the returned string must
 * be tested first.
 */
#include "core/number_parse.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvane {

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(text).push_back('\'');
  return quoted;
}

std::string NumberText(int64_t value, bool hex) {
  char text[24];
  std::snprintf(text, sizeof text, hex ? "%04llX" : "%lld", static_cast<long long>(value));
  return text;
}

std::string OutOfRange(std::string_view text, NumberRange range) {
  return std::string(text) + " is out of range (" + RangeText(range) + ")";
}

// The digits as a number in base, or the reason they are not one; messages
// name the text as the user wrote it. from_chars takes no sign, spaces or
// prefix, and says when the value does not fit instead of clamping it.
std::string ParseDigits(std::string_view digits, std::string_view written, int base,
                        NumberRange range, int64_t& value) {
  const std::string what =
      Quoted(written) + (base == 16 ? " is not a hexadecimal number" : " is not a whole number");
  // For a signed type from_chars would accept a minus, so "-5" has to be refused here.
  if (digits.empty() || digits.front() == '-' || digits.front() == '+') return what;
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, value, base);
  // Trailing characters are refused first: from_chars passes over all matching digits even on
  // overflow, so an overlong number followed by junk is reported as not a number.
  if (stop != end) return what;
  if (error == std::errc::result_out_of_range) return OutOfRange(written, range);
  if (error != std::errc()) return what;
  if (value < range.min || value > range.max) return OutOfRange(written, range);
  return "";
}

}  // namespace

std::string RangeText(NumberRange range) {
  return NumberText(range.min, range.hex) + " to " + NumberText(range.max, range.hex);
}

std::string ParseDecimal(std::string_view text, NumberRange range, int64_t& value) {
  return ParseDigits(text, text, 10, range, value);
}

std::string ParseHex(std::string_view text, NumberRange range, int64_t& value) {
  std::string_view digits = text;
  // A bare "0x" keeps its prefix; parsing then stops at the x and refuses it.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
  }
  return ParseDigits(digits, text, 16, range, value);
}

std::string ParseMilliseconds(std::string_view text, NumberRange range, double& value) {
  const std::string what = Quoted(text) + " is not a number of milliseconds";
  // A minus goes on to the range test: "-1" against a minimum of 0 is out of range.
  if (text.empty() || text.front() == '+') return what;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (stop != end) return what;
  if (error == std::errc::result_out_of_range) return OutOfRange(text, range);
  // from_chars also reads "nan", which would pass both comparisons below.
  if (error != std::errc() || !std::isfinite(value)) return what;
  if (value < static_cast<double>(range.min) || value > static_cast<double>(range.max)) {
    return OutOfRange(text, range);
  }
  return "";
}

std::string ParseHexRange(std::string_view text, NumberRange range, int64_t& start, int64_t& end) {
  // Splits at the first "..", so "1...2" leaves ".2" as the end, which ParseHex refuses.
  const size_t dots = text.find("..");
  if (dots == std::string_view::npos) return Quoted(text) + " is not START..END";
  std::string error = ParseHex(text.substr(0, dots), range, start);
  if (error.empty()) error = ParseHex(text.substr(dots + 2), range, end);
  if (!error.empty()) return error;
  if (start > end)
    return "the start " + NumberText(start, true) + " is past the end " + NumberText(end, true);
  return "";
}

}  // namespace orvane
