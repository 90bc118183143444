// Writes emails.dat: version 0, then the mail records in order. A reply's follow-up names a record by its index in
// the file (0 for the first); `offered` is always written and counts only when `limited` is set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace karvossa {

struct EmailsFileReply {
  std::string text;
  std::optional<int32_t> followUpRecord;
};

struct EmailsFileRecord {
  std::string name;  // the source's own label; the game ignores it
  uint32_t id = 0;
  std::string sender;
  std::string subject;
  std::string body;
  uint32_t trigger = 0;
  float level = 0;
  float rate = 0;
  int32_t weeks = 0;
  bool repeatable = false;
  bool limited = false;
  int32_t offered = 0;
  std::vector<EmailsFileReply> replies;
};

std::vector<uint8_t> writeEmailsFile(const std::vector<EmailsFileRecord>& records, uint32_t version = 0);

}  // namespace karvossa
