/*
 * Compiles two hand-written line-based sources into the game's binary mail and archive files.
 * SourceLines feeds both parsers and knows the current line, so an error thrown anywhere below
 * them can name it. Mails are read key by key into the latest record, which is checked once the
 * next mail or the end of the source shows it to be complete. Links from replies to other mails
 * are collected on the way and resolved last.
 */
#include "tools/datakit/content/campaign_texts.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/datakit/content/data_set.h"
#include "tools/datakit/formats/archive_writer.h"
#include "tools/datakit/formats/emails_writer.h"

namespace karvossa {

namespace {

// Walks a source line by line, numbering the lines for error messages.
class SourceLines {
 public:
  SourceLines(const std::string& source, std::string fileName) : in_(source), fileName_(std::move(fileName)) {}

  // Counts the line before checking it, so that fail names the line just read. Tabs are refused,
  // and so is the carriage return of a CRLF line ending.
  bool next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    ++number_;
    for (char c : line) {
      if (c < 32 || c > 126) fail("a character outside ASCII 32 to 126");
    }
    return true;
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(fileName_ + ":" + std::to_string(number_) + ": " + what);
  }
  // The lines up to "end", joined by line breaks.
  std::string block() {
    // Blank lines and lines starting with "#" count as text here. The flag, unlike a test for
    // empty text, preserves a blank first line: "" and "a" give "\na".
    std::string text, line;
    bool first = true;
    while (next(line)) {
      if (line == "end") return text;
      text += (first ? "" : "\n") + line;
      first = false;
    }
    fail("a text without its \"end\" line");
  }

 private:
  std::istringstream in_;
  std::string fileName_;
  int number_ = 0;
};

// The first word of a line and the rest after one blank.
std::pair<std::string, std::string> splitKey(const std::string& line) {
  // "mail intro 12" gives "mail" and "intro 12"; the parser splits the second part again into
  // label and number.
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return {line, ""};
  return {line.substr(0, blank), line.substr(blank + 1)};
}

float number(SourceLines& lines, const std::string& text) {
  try {
    std::size_t used = 0;
    const float value = std::stof(text, &used);
    // The whole text must be used up, so "12x" is refused. An empty or too large number makes stof
    // throw and ends in the same message, as fail stands outside the try block.
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  lines.fail("not a number: " + text);
}

uint32_t triggerCode(SourceLines& lines, const std::string& name) {
  static const std::map<std::string, uint32_t> codes = {{"none", 0}, {"random", 1}, {"level", 2}, {"periodic", 3}};
  const auto found = codes.find(name);
  if (found == codes.end()) lines.fail("unknown trigger " + name);
  return found->second;
}

// A reply whose target is still a label. It holds indices, because pointers into the records would
// dangle when their vector grows.
struct PendingFollowUp {
  std::size_t record;
  std::size_t reply;
  std::string label;
};

void checkRecord(SourceLines& lines, const EmailsFileRecord& record) {
  if (record.sender.empty() || record.subject.empty() || record.body.empty()) {
    lines.fail(record.name + " needs a sender, a subject and a body");
  }
  // Written as a negated range so that NaN, which stof accepts, fails as well.
  if (record.trigger == 1 && !(record.rate > 0 && record.rate <= 1500)) lines.fail(record.name + ": rate out of range");
  if (record.trigger == 3 && record.weeks < 1) lines.fail(record.name + ": a periodic mail needs weeks");
  // Can only be judged on a complete mail, as replies may follow the "offer" line: an offer of 3
  // with two replies is refused.
  if (record.limited && (record.offered < 1 || record.offered > static_cast<int32_t>(record.replies.size()))) {
    lines.fail(record.name + ": offers more replies than it has");
  }
}

// A repeated key overwrites the earlier value, except "reply", which appends, so replies keep
// their source order.
void readMailKey(SourceLines& lines, EmailsFileRecord& record, const std::string& key, const std::string& value,
                 std::vector<PendingFollowUp>& followUps, std::size_t recordIndex) {
  if (key == "from") {
    record.sender = value;
  } else if (key == "subject") {
    record.subject = value;
  } else if (key == "trigger") {
    record.trigger = triggerCode(lines, value);
  } else if (key == "level") {
    record.level = number(lines, value);
  } else if (key == "rate") {
    record.rate = number(lines, value);
  } else if (key == "weeks") {
    record.weeks = static_cast<int32_t>(number(lines, value));
  } else if (key == "repeatable") {
    record.repeatable = true;
  } else if (key == "offer") {
    record.limited = true;
    record.offered = static_cast<int32_t>(number(lines, value));
  } else if (key == "body") {
    record.body = lines.block();
  } else if (key == "reply") {
    // "Accept -> intro" stores the reply "Accept" and the label "intro", skipping the four
    // characters of the arrow. Without an arrow, the whole value is the reply.
    const std::size_t arrow = value.find(" -> ");
    record.replies.push_back({value.substr(0, arrow), std::nullopt});
    if (arrow != std::string::npos) {
      followUps.push_back({recordIndex, record.replies.size() - 1, value.substr(arrow + 4)});
    }
  } else {
    lines.fail("unknown key " + key);
  }
}

}  // namespace

std::vector<EmailsFileRecord> parseMailSource(const std::string& source) {
  SourceLines lines(source, "emails.txt");
  std::vector<EmailsFileRecord> records;
  std::vector<PendingFollowUp> followUps;
  std::map<std::string, std::size_t> labels;
  std::set<uint32_t> ids;
  std::string line;
  while (lines.next(line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto [key, value] = splitKey(line);
    if (key == "mail") {
      if (!records.empty()) checkRecord(lines, records.back());
      const auto [label, id] = splitKey(value);
      EmailsFileRecord record;
      record.name = label;
      record.id = static_cast<uint32_t>(number(lines, id));
      // The label is tied to the index the record gets when it is appended below, so this must
      // come before push_back.
      if (!labels.emplace(label, records.size()).second || !ids.insert(record.id).second) {
        lines.fail("a second mail labelled " + label + " or numbered " + id);
      }
      records.push_back(record);
    } else if (records.empty()) {
      lines.fail("a key before the first mail");
    } else {
      readMailKey(lines, records.back(), key, value, followUps, records.size() - 1);
    }
  }
  // No further "mail" line follows the last record to trigger its check.
  if (!records.empty()) checkRecord(lines, records.back());
  // Resolved after all mails are read, so a reply may lead to a mail further down. The link stores
  // the target's position among the records, not its id.
  for (const PendingFollowUp& followUp : followUps) {
    const auto found = labels.find(followUp.label);
    if (found == labels.end()) lines.fail("no mail labelled " + followUp.label);
    records[followUp.record].replies[followUp.reply].followUpRecord = static_cast<int32_t>(found->second);
  }
  return records;
}

std::vector<ArchiveFileEntry> parseArchiveSource(const std::string& source) {
  SourceLines lines(source, "archive.txt");
  std::vector<ArchiveFileEntry> entries;
  std::string line;
  while (lines.next(line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto [key, title] = splitKey(line);
    // The title is the whole rest of the line, blanks included; the lines after it up to "end"
    // form the text.
    if (key != "entry" || title.empty()) lines.fail("expected \"entry <title>\"");
    entries.push_back({title, lines.block()});
  }
  return entries;
}

void addCampaignTexts(DataSet& dataSet, const std::string& folder) {
  // Binary mode passes line endings through untouched, so the character check sees them as they
  // are in the file.
  const auto readSource = [&](const std::string& name) {
    std::ifstream in(folder + "/texts/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + folder + "/texts/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  dataSet.add("emails.dat", writeEmailsFile(parseMailSource(readSource("emails.txt"))));
  dataSet.add("archive.dat", writeArchiveFile(parseArchiveSource(readSource("archive.txt"))));
}

}  // namespace karvossa
