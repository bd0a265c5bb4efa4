// The JSON dump of the game state, read back with a small strict JSON reader.
#include "state/state_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

// Dumps a GameState with StateJson, parses the text again and compares the result with the state
// and with kStateFields. JsonReader works by recursive descent and builds a tree of Json nodes;
// ReadJson wraps it and turns a refused text into a test failure. Apart from that, MemberCount
// counts the members of a struct at compile time, and a static_assert holds GameState to the lines
// of state/state_fields.h. JsonNumber, which formats a single float, is tested directly as well.
struct JsonMember;

// One parsed value. The kind tells which of the other fields means anything; the rest keep their
// defaults.
struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // \u00XX escapes come back as the byte XX
  std::vector<Json> items;
  // A vector may be declared with a type that is not yet complete, so the forward declaration is
  // enough here. Find needs the whole JsonMember and is therefore defined below it.
  std::vector<JsonMember> members;  // in the order written

  const Json* Find(std::string_view key) const;
};

// A struct of its own rather than a std::pair, which cannot hold a Json while Json is still
// being defined.
struct JsonMember {
  std::string name;
  Json value;
};

// Returns null for a missing key and for a value that is not an object, since that has no members.
// The pointer leads into this node and lasts only as long as the node does.
const Json* Json::Find(std::string_view key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

// Strict recursive-descent reader: the JSON grammar, no duplicate keys, nothing after the value.
class JsonReader {
 public:
  // Only a view is kept, so the text must outlive the reader.
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Accepts exactly one value with optional white space around it; anything left over refuses the
  // whole text.
  std::optional<Json> ReadDocument() {
    Json value;
    if (!ReadValue(value, 0)) return std::nullopt;
    SkipSpace();
    if (pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  // Chooses the reader by the first character after white space. The caller must pass a fresh
  // Json, because false and null rely on its default fields.
  bool ReadValue(Json& out, int depth) {
    // Bounds the recursion. The outermost value has depth 0, so 17 levels are accepted.
    if (depth > 16) return false;
    SkipSpace();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '{') return ReadObject(out, depth);
    if (c == '[') return ReadArray(out, depth);
    if (c == '"') {
      out.kind = Json::Kind::String;
      return ReadString(out.text);
    }
    if (Literal("true")) return out.kind = Json::Kind::Bool, out.boolean = true, true;
    if (Literal("false")) return out.kind = Json::Kind::Bool, true;
    if (Literal("null")) return true;
    // Whatever is left must be a number, so stray characters, and the closing bracket after a
    // trailing comma, are refused there.
    return ReadNumber(out);
  }

  // Called with the position on the opening brace, which is stepped over unchecked. Once a comma
  // has been taken the loop insists on another key, so a trailing comma fails.
  bool ReadObject(Json& out, int depth) {
    out.kind = Json::Kind::Object;
    ++pos_;
    SkipSpace();
    if (Take('}')) return true;
    std::set<std::string> seen;
    do {
      SkipSpace();
      std::string key;
      // The insert reports false for a key already seen, which refuses the object. Without it Find
      // would quietly return the first of two.
      if (!ReadString(key) || !seen.insert(key).second) return false;
      SkipSpace();
      if (!Take(':')) return false;
      Json value;
      if (!ReadValue(value, depth + 1)) return false;
      out.members.push_back({std::move(key), std::move(value)});
      SkipSpace();
    } while (Take(','));
    return Take('}');
  }

  bool ReadArray(Json& out, int depth) {
    out.kind = Json::Kind::Array;
    ++pos_;
    SkipSpace();
    if (Take(']')) return true;
    do {
      Json value;
      if (!ReadValue(value, depth + 1)) return false;
      out.items.push_back(std::move(value));
      SkipSpace();
    } while (Take(','));
    return Take(']');
  }

  // Reads from the opening quote to the next unescaped one and appends the decoded bytes to out.
  bool ReadString(std::string& out) {
    if (!Take('"')) return false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      // Raw control bytes must be escaped in JSON. The cast matters where char is signed: a byte
      // such as 0xe9 would be negative there and would be refused too.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      const std::string_view simple = "\"\\/bfnrt";
      const std::string_view meant = "\"\\/\b\f\n\r\t";
      // The two strings run in parallel: the letter n is at index 5 of simple, and index 5 of
      // meant is the newline.
      if (const auto at = simple.find(e); at != std::string_view::npos) {
        out += meant[at];
      } else if (e == 'u' && pos_ + 4 <= text_.size()) {
        const std::string hex(text_.substr(pos_, 4));
        // The digits are checked first because strtol would also accept a sign or leading spaces.
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        const long code = std::strtol(hex.c_str(), nullptr, 16);
        if (code > 0xff) return false;  // the dump only writes single bytes this way
        out += static_cast<char>(code);
        pos_ += 4;
      } else {
        return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  // Follows the JSON grammar step by step and only then converts the span it has passed over.
  bool ReadNumber(Json& out) {
    const std::size_t start = pos_;
    Take('-');
    // Nothing may follow a leading zero but a point or an exponent. For 012 the reader stops after
    // the 0, and the caller trips over the 12.
    if (Take('0')) {
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    out.kind = Json::Kind::Number;
    // strtod needs a terminated string, which a piece of a view is not, so the span is copied.
    out.number = std::strtod(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr);
    return true;
  }

  // Steps over a run of digits and tells whether there was at least one.
  bool Digits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }
  // The position moves only on a full match. Near the end of the text substr returns a shorter
  // piece, which simply does not match.
  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  // Moves on only when the character matches, so callers can try one alternative after another.
  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
    return false;
  }
  void SkipSpace() {
    while (pos_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos) {
      ++pos_;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

Json ReadJson(const std::string& text) {
  std::optional<Json> json = JsonReader(text).ReadDocument();
  // A fatal assertion cannot be used in a function that returns a value. The failure is recorded,
  // and the caller gets a Json of kind Null.
  EXPECT_TRUE(json.has_value()) << text;
  return json.value_or(Json{});
}

// Stands in for any one member in a brace initialiser; only ever named in unevaluated code.
struct AnyMember {
  // Converts to whatever type the member at its place has. It needs no body, because it is never
  // called.
  template <typename T>
  operator T() const;
};

// Whether an aggregate T takes this many initialisers: as many as it has members, never more.
template <typename T, std::size_t... I>
constexpr bool TakesInitialisers(std::index_sequence<I...>) {
  // The pack gives one AnyMember per index, and the index itself is discarded. The result is
  // whether such an initialiser would compile.
  return requires {
    T{(static_cast<void>(I), AnyMember{})...};
  };
}

// The number of members of an aggregate T, whatever their types.
template <typename T, std::size_t counted = 0>
constexpr std::size_t MemberCount() {
  // Tries one initialiser more each time and stops at the first refusal. CountedSample takes six
  // but not seven, so the answer is 6.
  if constexpr (TakesInitialisers<T>(std::make_index_sequence<counted + 1>())) {
    return MemberCount<T, counted + 1>();
  } else {
    return counted;
  }
}

// An array, a text or a vector counts as one member, as it does in GameState.
struct CountedSample {
  float number{};
  int16_t raw{};
  std::string text;
  ShipTable table{};
  std::vector<float> list;
  RequiredFileTable files{};
};
static_assert(MemberCount<CountedSample>() == 6);

// The members of GameState are the lines of its list, so every one is a field of the table or
// one the list keeps off it: a member declared in the struct outside the list fails here.
constexpr std::size_t kOffTableCount = 0
#define TW_STATE_FIELD(type, name, init)
#define TW_STATE_OFF_TABLE(type, name, init) +1
#include "state/state_fields.h"
#undef TW_STATE_FIELD
#undef TW_STATE_OFF_TABLE
    ;
// The include above expands each off-table line to +1 and each table line to nothing, so the
// constant is the sum of the off-table lines.
static_assert(MemberCount<GameState>() == kStateFields.size() + kOffTableCount,
              "every member of GameState is a line of state/state_fields.h");

// Every number in the value is 0, every string empty and every flag false.
void ExpectAllZero(const Json& value, const std::string& where) {
  // Goes down through arrays and objects. Object keys are added to where, so a failure inside a
  // file entry reads requiredFiles.name; array items share the name of their array.
  switch (value.kind) {
    case Json::Kind::Number:
      EXPECT_EQ(value.number, 0) << where;
      break;
    case Json::Kind::String:
      EXPECT_EQ(value.text, "") << where;
      break;
    case Json::Kind::Bool:
      EXPECT_FALSE(value.boolean) << where;
      break;
    case Json::Kind::Null:
      // JsonNumber writes null for a number that is not finite, so null here means a value that is
      // not zero.
      ADD_FAILURE() << where << " is null";
      break;
    case Json::Kind::Array:
      for (const Json& item : value.items) ExpectAllZero(item, where);
      break;
    case Json::Kind::Object:
      for (const auto& [name, member] : value.members) ExpectAllZero(member, where + "." + name);
      break;
  }
}

TEST(StateJson, FreshStateIsAllZeroInTableOrder) {
  const GameState state;
  const std::string text = StateJson(state);
  const Json json = ReadJson(text);
  ASSERT_EQ(json.kind, Json::Kind::Object);
  ASSERT_EQ(json.members.size(), kStateFields.size());
  for (std::size_t i = 0; i < kStateFields.size(); ++i) {
    const auto& [name, value] = json.members[i];
    EXPECT_EQ(name, kStateFields[i].name);
    // This field is dumped as the name of the state, which is not empty even at program start.
    if (name != "programState") ExpectAllZero(value, name);
  }
  EXPECT_EQ(json.Find("sunkList")->items.size(), 31u);
  EXPECT_EQ(json.Find("mineY")->items.size(), 36u);
  EXPECT_EQ(json.Find("weaponName")->text, "");
  EXPECT_EQ(json.Find("programState")->text, "Starting");
  // The exact text is matched because parsing would not notice a table spread over several lines
  // or spaced differently.
  EXPECT_NE(text.find("\"shipX\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],\n"),
            std::string::npos);
  EXPECT_NE(text.find("\"leftBtn\": 0,\n"), std::string::npos);
}

TEST(StateJson, DefaultsTablesFilesAndProgramState) {
  GameState state;
  LoadNewQuestDefaults(state);
  state.shipX[1] = 1200;
  state.shipStatus[2] = -1;
  state.mouseRawX = 639;
  state.leftBtn = -1;
  state.mouseX = 319.5f;
  state.programState = ProgramState::TitleMenu;
  const char* const names[] = {"sub-all.v#q", "game.vq!",    "help.vq!",
                               "map.bmp",     "sub.v~q",     "iraq.sng",
                               "seasong.sng", "subsong.sng", "basefont.dat"};
  // Index 0 of the file table is a spare, so files 1 to 9 take names 0 to 8. File 4 is therefore
  // map.bmp, the one marked missing below, and file 9 is basefont.dat.
  for (std::size_t i = 1; i <= kRequiredFileCount; ++i) state.requiredFiles[i].name = names[i - 1];
  state.requiredFiles[4].missing = true;
  state.requiredFiles[9].damaged = true;
  const std::string text = StateJson(state);

  // The leading line break and indent tie each piece to the start of a line. The first piece also
  // fixes the opening brace and the last one the end of the text.
  const char* const lines[] = {
      "{\n  \"subX\": 750,\n  \"subY\": 400,\n",
      "\n  \"cash\": 20000,\n",
      "\n  \"weaponName\": \"Warhead\",\n",
      "\n  \"torpedoes\": 999,\n",
      "\n  \"shipX\": [0, 1200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],\n",
      "\n  \"shipStatus\": [0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],\n",
      "\n  \"mouseX\": 319.5,\n",
      "\n  \"mouseRawX\": 639,\n",
      "\n  \"leftBtn\": -1,\n",
      "\n  \"requiredFiles\": [{\"name\": \"sub-all.v#q\", \"missing\": false, \"damaged\": "
      "false}, {\"name\": \"game.vq!\", \"missing\": false, \"damaged\": false}, {\"name\": "
      "\"help.vq!\", \"missing\": false, \"damaged\": false}, {\"name\": \"map.bmp\", "
      "\"missing\": true, \"damaged\": false}, {\"name\": \"sub.v~q\", \"missing\": false, "
      "\"damaged\": false}, {\"name\": \"iraq.sng\", \"missing\": false, \"damaged\": false}, "
      "{\"name\": \"seasong.sng\", \"missing\": false, \"damaged\": false}, {\"name\": "
      "\"subsong.sng\", \"missing\": false, \"damaged\": false}, {\"name\": \"basefont.dat\", "
      "\"missing\": false, \"damaged\": true}],\n",
      "\n  \"programState\": \"TitleMenu\"\n}\n",
  };
  for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(ReadJson(text).members.size(), kStateFields.size());
}

// Each field is given its own value through the table; reading the dump back must find that
// value under that field's name, so no two entries share a member or a name.
TEST(StateFields, TableNamesEveryMemberOnce) {
  GameState state;
  float next = 1;
  ForEachStateField(state, [&](std::string_view, auto& value) {
    using T = std::remove_reference_t<decltype(value)>;
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int16_t>) {
      // One counter runs through all fields, so no two numbers are alike. If two entries named the
      // same member, the second write would replace the first and the read below would find the
      // wrong number.
      value = static_cast<T>(next++);
    } else if constexpr (std::is_same_v<T, std::string>) {
      value = std::string("text").append(std::to_string(static_cast<int>(next++)));
    } else if constexpr (std::is_same_v<T, ProgramState>) {
      value = ProgramState::AtSea;
    } else if constexpr (std::is_same_v<T, RequiredFileTable>) {
      for (RequiredFile& file : value)
        file.name = std::string("f").append(std::to_string(static_cast<int>(next++)));
    } else {
      for (float& entry : value) entry = next++;
    }
  });

  const Json json = ReadJson(StateJson(state));
  std::set<std::string_view> names;
  // Runs through the same sequence as next did, so both walks must take a number at the same
  // places. ProgramState takes none in either.
  float expected = 1;
  ForEachStateField(state, [&](std::string_view name, const auto& value) {
    names.insert(name);
    const Json* found = json.Find(name);
    // An ASSERT returns only from the lambda, so the walk goes on with the next field after a
    // miss.
    ASSERT_NE(found, nullptr) << name;
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int16_t>) {
      EXPECT_EQ(found->number, expected++) << name;
    } else if constexpr (std::is_same_v<T, std::string>) {
      EXPECT_EQ(found->text,
                std::string("text").append(std::to_string(static_cast<int>(expected++))))
          << name;
    } else if constexpr (std::is_same_v<T, ProgramState>) {
      EXPECT_EQ(found->text, "AtSea");
    } else if constexpr (std::is_same_v<T, RequiredFileTable>) {
      // The filling loop gave index 0 a number too, and it has to be skipped to stay in step.
      ++expected;  // index 0 is not dumped
      ASSERT_EQ(found->items.size(), kRequiredFileCount);
      for (const Json& file : found->items) {
        EXPECT_EQ(file.Find("name")->text,
                  std::string("f").append(std::to_string(static_cast<int>(expected++))));
      }
    } else {
      ASSERT_EQ(found->items.size(), value.size()) << name;
      for (const Json& item : found->items) EXPECT_EQ(item.number, expected++) << name;
    }
  });
  // The set drops repeated names, so a smaller size means that two entries share one.
  EXPECT_EQ(names.size(), kStateFields.size());
  EXPECT_EQ(json.members.size(), kStateFields.size());
}

TEST(StateJson, SunkListIsDumpedWhole) {
  GameState state;
  // The list starts with slots up to 30, so 33 ships force it to grow, and the dump must follow
  // its present length.
  for (int i = 0; i < 33; ++i) AddSunkShip(state, 2);
  const Json json = ReadJson(StateJson(state));
  const Json* list = json.Find("sunkList");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.size(), state.sunkList.size());
  EXPECT_EQ(list->items[33].number, 2);
  EXPECT_EQ(json.Find("sunkCount")->number, 33);
}

TEST(StateJson, WeirdWeaponNameIsEscaped) {
  GameState state;
  // The length is given so that the 17 bytes are taken exactly as they stand.
  state.weaponName = std::string("a\"b\\c/\n\r\t\b\f\x01\x1f\x7f\xe9 z", 17);
  const std::string text = StateJson(state);
  EXPECT_NE(text.find("\"weaponName\": \"a\\\"b\\\\c/\\n\\r\\t\\b\\f\\u0001\\u001f\\u007f"
                      "\\u00e9 z\",\n"),
            std::string::npos)
      << text;
  // The whole dump must be printable ASCII and line breaks, which is why 0x7f and 0xe9 are escaped
  // although JSON does not demand it.
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7f)) << static_cast<int>(byte);
  }
  EXPECT_EQ(ReadJson(text).Find("weaponName")->text, state.weaponName);
}

TEST(JsonNumber, WholeValuesPlainOthersShortestThatReadBack) {
  struct Case {
    float value;
    const char* text;
  };
  // Minus zero loses its sign, and 0.1f is written 0.1 because that already reads back as the same
  // float. JSON has no infinity or NaN, so these become null.
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {20000, "20000"},
      {-1, "-1"},
      {10000000, "10000000"},
      {16777216, "16777216"},
      {0.5f, "0.5"},
      {0.1f, "0.1"},
      {-2.25f, "-2.25"},
      {319.5f, "319.5"},
      {1e20f, "1e+20"},
      {std::numeric_limits<float>::infinity(), "null"},
      {-std::numeric_limits<float>::infinity(), "null"},
      {std::nanf(""), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonNumber(c.value), c.text) << c.value;

  const float awkward[] = {1.0f / 3.0f, 122.433f, 1e-7f,
                           -8388607.5f, 3.4e38f,  std::numeric_limits<float>::denorm_min()};
  for (float value : awkward) {
    const std::string text = JsonNumber(value);
    EXPECT_EQ(text.find_first_not_of("-+.0123456789e"), std::string::npos) << text;
    // The comparison is exact: a single digit too few would give a neighbouring float.
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
  }
}

}  // namespace
}  // namespace tw
