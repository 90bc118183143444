// The mail templates of emails.dat (the global `emailTemplates`, by id), read once per run through the search
// roots. A template says when it is sent, whether it may come again and which replies it offers; the profile
// schedules, delivers and answers them (profile_mail.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/binary_reader.h"

namespace karvossa {

enum class EmailTrigger : std::uint32_t { None = 0, Random = 1, Level = 2, Periodic = 3 };

struct EmailReply {
  std::string text;
  bool hasFollowUp = false;
  std::uint32_t followUpId = 0;
};

struct EmailTemplate {
  std::string sender;
  std::string subject;
  std::string body;
  std::uint32_t trigger = 0;  // an EmailTrigger; other values are never scheduled
  float level = 0;            // the campaign level the Random and Level triggers need
  float rate = 0;             // Random: sent within trunc(1500 / rate) turns
  std::int32_t interval = 0;  // turns between sendings, 2 * weeks - 1
  bool repeatable = false;
  std::int32_t offeredReplies = 0;  // how many replies a delivery offers
  std::vector<EmailReply> replies;
};

inline constexpr std::uint32_t kEmailsFileVersion = 0;

extern std::map<std::uint32_t, EmailTemplate> emailTemplates;

// Fills emailTemplates from emails.dat unless it holds templates already. Logs "Could not read emails file." or
// "Emails file is of wrong version." and loads nothing on those failures, so a later call tries again.
void loadEmailTemplates();
// Reads the emails.dat form into templates (adding to what it holds). False for another version; records cut
// short by the end of the bytes are dropped.
bool readEmailTemplates(BinaryReader& in, std::map<std::uint32_t, EmailTemplate>& templates);

}  // namespace karvossa
