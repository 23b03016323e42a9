#pragma once
// Reads the hand-written profile fixtures: a text of byte tokens that spell a
// file out field by field, so every offset can be checked against the file
// layout by eye.
//
//   # ...        comment to the end of the line
//   41 00        bytes in hex
//   z510         that many zero bytes
//   i-5          int32, little-endian
//   f1.0         float, little-endian IEEE single
//   t60:Clip     text field of 60 bytes: ASCII characters as UTF-16LE units,
//                then zero bytes to the field's end
//   @724         the bytes so far must number exactly 724 (an offset check)
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace profilefixture {

inline std::vector<uint8_t> Parse(const std::string& text) {
  std::vector<uint8_t> out;
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  auto put32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  while (std::getline(lines, line)) {
    ++lineNo;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream tokens(line);
    std::string tok;
    while (tokens >> tok) {
      const std::string where = "fixture line " + std::to_string(lineNo) + ": " + tok;
      if (tok[0] == 'z') {
        out.resize(out.size() + std::stoul(tok.substr(1)), 0);
      } else if (tok[0] == 'i') {
        put32(static_cast<uint32_t>(static_cast<int32_t>(std::stol(tok.substr(1)))));
      } else if (tok[0] == 'f') {
        const float f = std::stof(tok.substr(1));
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        put32(bits);
      } else if (tok[0] == 't') {
        const size_t colon = tok.find(':');
        const size_t width = std::stoul(tok.substr(1, colon - 1));
        const std::string value = tok.substr(colon + 1);
        if (value.size() * 2 > width) throw std::runtime_error(where + " does not fit");
        const size_t start = out.size();
        for (char c : value) {
          out.push_back(static_cast<uint8_t>(c));
          out.push_back(0);
        }
        out.resize(start + width, 0);
      } else if (tok[0] == '@') {
        if (out.size() != std::stoul(tok.substr(1))) {
          throw std::runtime_error(where + " but the offset is " + std::to_string(out.size()));
        }
      } else if (tok.size() == 2) {
        out.push_back(static_cast<uint8_t>(std::stoul(tok, nullptr, 16)));
      } else {
        throw std::runtime_error(where + " is not a token");
      }
    }
  }
  return out;
}

inline std::vector<uint8_t> Load(const std::string& name) {
  std::ifstream in(std::string(KEST_FIXTURES) + "/Profiles/" + name);
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::stringstream all;
  all << in.rdbuf();
  return Parse(all.str());
}

}  // namespace profilefixture
