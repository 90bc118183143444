/*
 * Runs the mail from the templates to the inbox and the player's answers. scheduleEmails picks the
 * templates that fit the turn, queues them in schedule with a due turn and moves what is due into
 * the inbox, emptied beforehand. chooseReply feeds the same queue with follow-ups and books the
 * reply's amount on the debt. Messages are addressed by their place in the inbox and replies by
 * their place in offeredReplies, so such indices hold only until the next scheduling or answer.
 */
#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>

#include "base/money_text.h"
#include "campaign/campaign_level.h"
#include "campaign/email_templates.h"
#include "campaign/profile.h"
#include "core/log.h"

namespace karvossa {

namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Sums are made in 64 bits and limited here: turn 2147483647 plus 1 stays 2147483647 instead of
// overflowing.
std::int32_t saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp(value, kInt32Min, kInt32Max));
}

// A message or reply whose template emails.dat lacks reads as an empty template.
const EmailTemplate& templateOf(std::uint32_t id) {
  // Static, so that the returned reference outlives the call.
  static const EmailTemplate empty;
  const auto found = emailTemplates.find(id);
  return found == emailTemplates.end() ? empty : found->second;
}

// The turns a Random template may wait: trunc(1500 / rate), at least one whatever the rate.
std::uint32_t randomWindow(float rate) {
  // A rate of 200 gives 7.5, cut to 7. A rate of 0 gives infinity and the largest window; a
  // negative rate or NaN fails the negated test and gives 1. The result is never 0, which
  // scheduleEmails needs because it divides by it.
  const double window = std::trunc(1500.0 / rate);
  if (!(window >= 1)) return 1;
  return window > kInt32Max ? static_cast<std::uint32_t>(kInt32Max) : static_cast<std::uint32_t>(window);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // Giving both ends makes texts of different length unequal. The casts are needed because tolower
  // is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The decimal integer at the start of the text with its commas removed: an optional sign, then digits.
std::int64_t parseAmount(std::string_view text) {
  std::string digits;
  std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return c != ','; });
  std::size_t at = 0;
  const bool negative = at < digits.size() && digits[at] == '-';
  if (at < digits.size() && (digits[at] == '-' || digits[at] == '+')) ++at;
  std::int64_t value = 0;
  for (; at < digits.size() && std::isdigit(static_cast<unsigned char>(digits[at])); ++at) {
    // The cap at each digit keeps any length of number from overflowing. It lies one above the
    // int32 maximum so that -2147483648 can still be reached. "-1,250,000 cr" gives -1250000,
    // stopping at the space.
    value = std::min<std::int64_t>(value * 10 + (digits[at] - '0'), kInt32Max + 1);
  }
  return negative ? -value : value;
}

}  // namespace

void Profile::scheduleEmails() {
  // Messages of the turn before vanish here, read or not, and with them any reply not yet chosen.
  inbox.clear();
  const float level = campaignLevel(debt);
  for (const auto& [id, mail] : emailTemplates) {
    const auto sent = lastSent.find(id);
    // A template never sent may go out at once. A repeatable one last scheduled for turn 4 with
    // interval 6 may go again from turn 10. For a Random template that turn can still lie ahead,
    // which makes the difference negative.
    const bool eligible =
        sent == lastSent.end() || (mail.repeatable && static_cast<std::int64_t>(turn) - sent->second >= mail.interval);
    if (!eligible) continue;
    std::int64_t due = 0;
    // A continue inside this switch goes on to the next template, leaving schedule and lastSent
    // untouched, so a template that fails its condition is tried again next time.
    switch (static_cast<EmailTrigger>(mail.trigger)) {
      case EmailTrigger::Random:
        if (!(level >= mail.level)) continue;
        // A window of 7 gives a due turn from the current one to six turns later.
        due = static_cast<std::int64_t>(turn) + random.next() % randomWindow(mail.rate);
        break;
      case EmailTrigger::Level:
        if (!(level >= mail.level)) continue;
        due = turn;
        break;
      case EmailTrigger::Periodic:
        if (static_cast<std::int64_t>(turn) % mail.interval != 0) continue;
        due = turn;
        break;
      default:
        continue;
    }
    schedule.push_back({id, saturated(due)});
    lastSent[id] = saturated(due);
  }

  // This pass comes after the queueing above, so mail found due this turn arrives in the same
  // call. Entries for other turns are kept in their order.
  std::vector<ScheduledEmail> later;
  for (const ScheduledEmail& scheduled : schedule) {
    if (scheduled.dueTurn != turn) {
      later.push_back(scheduled);
      continue;
    }
    const EmailTemplate& mail = templateOf(scheduled.templateId);
    InboxEntry entry{scheduled.templateId, false, {}};
    for (std::uint32_t i = 0; i < mail.replies.size(); ++i) entry.offeredReplies.push_back(i);
    // A negative number offers no reply, and one above the template's count offers them all.
    const std::size_t offered = std::clamp<std::int64_t>(mail.offeredReplies, 0, mail.replies.size());
    // Random entries are removed until the wanted number remains, which leaves the rest in
    // template order. With four replies and two offered, indices 0 to 3 may shrink to 0 and 2.
    while (entry.offeredReplies.size() > offered) {
      entry.offeredReplies.erase(entry.offeredReplies.begin() + random.next() % entry.offeredReplies.size());
    }
    inbox.push_back(std::move(entry));
  }
  schedule = std::move(later);
}

int Profile::unreadCount() const {
  return static_cast<int>(std::count_if(inbox.begin(), inbox.end(), [](const InboxEntry& e) { return !e.read; }));
}

void Profile::messageHeader(int index, std::string& subject, std::string& sender, bool& read) const {
  // An index out of range leaves the three output arguments as the caller set them.
  if (index < 0 || static_cast<std::size_t>(index) >= inbox.size()) return;
  const InboxEntry& entry = inbox[static_cast<std::size_t>(index)];
  const EmailTemplate& mail = templateOf(entry.templateId);
  subject = expandEmailText(mail.subject);
  sender = expandEmailText(mail.sender);
  read = entry.read;
}

std::string Profile::openMessage(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= inbox.size()) return "";
  InboxEntry& entry = inbox[static_cast<std::size_t>(index)];
  entry.read = true;
  return expandEmailText(templateOf(entry.templateId).body);
}

int Profile::replyCount(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= inbox.size()) return 0;
  return static_cast<int>(inbox[static_cast<std::size_t>(index)].offeredReplies.size());
}

namespace {

// The reply behind an offered choice, or null when the index, the choice or the stored reply index is out of range.
const EmailReply* offeredReply(const std::vector<InboxEntry>& inbox, int index, int choice) {
  if (index < 0 || static_cast<std::size_t>(index) >= inbox.size()) return nullptr;
  const InboxEntry& entry = inbox[static_cast<std::size_t>(index)];
  if (choice < 0 || static_cast<std::size_t>(choice) >= entry.offeredReplies.size()) return nullptr;
  const EmailTemplate& mail = templateOf(entry.templateId);
  const std::uint32_t reply = entry.offeredReplies[static_cast<std::size_t>(choice)];
  // The stored index may come from a saved profile, while the template comes from emails.dat, so
  // the two need not agree.
  return reply < mail.replies.size() ? &mail.replies[reply] : nullptr;
}

}  // namespace

std::string Profile::replyText(int index, int choice) const {
  const EmailReply* reply = offeredReply(inbox, index, choice);
  return reply == nullptr ? "" : expandEmailText(reply->text);
}

void Profile::chooseReply(int index, int choice) {
  const EmailReply* reply = offeredReply(inbox, index, choice);
  if (reply == nullptr) return;
  if (reply->hasFollowUp) {
    const std::int32_t nextTurn = saturated(static_cast<std::int64_t>(turn) + 1);
    schedule.push_back({reply->followUpId, nextTurn});
    lastSent[reply->followUpId] = nextTurn;
  }
  // Stays 0 when the reply holds no amount token, leaving the debt unchanged.
  std::int64_t amount = 0;
  expandEmailText(reply->text, &amount);
  // With the offers gone a second answer finds no reply, so the amount is booked once. The reply
  // pointer leads into the template and not into this list, so clearing it is harmless.
  inbox[static_cast<std::size_t>(index)].offeredReplies.clear();
  // A negative amount lowers the debt: 500000000 with a reply of -1,000,000 becomes 499000000.
  debt = saturated(static_cast<std::int64_t>(debt) + amount);
}

// Copies the text piece by piece, replacing each token between braces. A token that matches no
// known form is dropped without a trace.
std::string Profile::expandEmailText(std::string_view text, std::int64_t* amount) const {
  std::string result;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) {
      result.append(text.substr(at));
      return result;
    }
    result.append(text.substr(at, open - at));
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) {
      // An opening brace without a closing one ends the expansion; the text before it is still
      // returned.
      log.error() << "Bad email text:\n" << text << std::endl;
      return result;
    }
    const std::string_view token = text.substr(open + 1, close - open - 1);
    if (equalsIgnoringCase(token, "player")) {
      result += prisonerNumber;
    } else if (equalsIgnoringCase(token, "debt")) {
      result += formatMoney(debt);
    } else if (equalsIgnoringCase(token, "repaid")) {
      // Subtracted in 64 bits, since a debt far below zero would push the difference past the
      // int32 range. A debt above the starting one gives a negative sum.
      result += formatMoney(saturated(static_cast<std::int64_t>(kStartingDebt) - debt));
    } else if (token.starts_with('$') || token.starts_with("!$")) {
      // "{$1,000}" puts "$1,000" into the text, while "{!$1,000}" adds nothing to it; both set the
      // amount to 1000.
      const bool shown = token.starts_with('$');
      if (shown) result.append(token);
      if (amount != nullptr) *amount = parseAmount(token.substr(shown ? 1 : 2));
    }
    at = close + 1;
  }
}

}  // namespace karvossa
