// Writes the game state as JSON by walking the table of state fields.
#include "state/state_json.h"

#include <cmath>
#include <cstdio>
#include <span>

#include "base/real_text.h"

namespace tw {

namespace {

// Builds the state's JSON text in a single string. StateJson visits the fields in table order and
// hands each to Append, where the member's type selects the overload and so the format. Floats end
// up in JsonNumber, and strings and state names in JsonQuoted. A new alternative in StateMember
// needs an Append that accepts it.
void Append(std::string& out, float value) {
  out += JsonNumber(value);
}

void Append(std::string& out, int16_t value) {
  out += std::to_string(value);
}

void Append(std::string& out, const std::string& text) {
  out += JsonQuoted(text);
}

void Append(std::string& out, ProgramState state) {
  out += JsonQuoted(ProgramStateName(state));
}

// ShipTable, MineTable and the sunkList vector all convert to this span, so one overload writes
// the three.
void Append(std::string& out, std::span<const float> table) {
  out += '[';
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i > 0) out += ", ";
    out += JsonNumber(table[i]);
  }
  out += ']';
}

void Append(std::string& out, const RequiredFileTable& files) {
  out += '[';
  for (std::size_t i = 1; i < files.size(); ++i) {
    if (i > 1) out += ", ";
    out += "{\"name\": " + JsonQuoted(files[i].name) +
           ", \"missing\": " + (files[i].missing ? "true" : "false") +
           ", \"damaged\": " + (files[i].damaged ? "true" : "false") + "}";
  }
  out += ']';
}

}  // namespace

std::string JsonNumber(float value) {
  // JSON has no spelling for NaN or infinity.
  if (!std::isfinite(value)) return "null";
  // Negative zero compares equal to 0.0f, so it leaves here without its sign.
  if (value == 0.0f) return "0";
  // Whole floats below 2^53 print exactly as integers; larger ones are printed shortest, which
  // is still a whole number in exponent form.
  if (value == std::trunc(value) && std::fabs(value) < 9e15f) {
    return ShortestFixed(value);
  }
  return ShortestGeneral(value);
}

std::string JsonQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (byte < 0x20 || byte > 0x7e) {
          // Six characters and the terminator take seven of the eight bytes.
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", byte);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string StateJson(const GameState& state) {
  std::string out = "{\n";
  bool first = true;
  ForEachStateField(state, [&](std::string_view name, const auto& value) {
    // The separator goes before each field but the first, since JSON allows no trailing comma.
    if (!first) out += ",\n";
    first = false;
    out += "  " + JsonQuoted(name) + ": ";
    Append(out, value);
  });
  out += "\n}\n";
  return out;
}

}  // namespace tw
