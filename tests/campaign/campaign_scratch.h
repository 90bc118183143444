// A campaign test's world: a scratch working directory (Players/ goes there) whose Data/ folder is the only search
// root, holding the default controls and the mail the test writes; the mail templates are forgotten before and
// after, so every test reads its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "campaign/email_templates.h"
#include "campaign/profile.h"
#include "tests/support/file_fixtures.h"
#include "tools/datakit/formats/emails_writer.h"

namespace karvossa::testing {

class CampaignScratch {
 public:
  CampaignScratch();
  ~CampaignScratch();
  CampaignScratch(const CampaignScratch&) = delete;
  CampaignScratch& operator=(const CampaignScratch&) = delete;

  // Writes Data/emails.dat and forgets the templates read so far.
  void writeMail(const std::vector<EmailsFileRecord>& records);
  std::string at(const std::string& relative) const { return scratch_.at(relative); }

 private:
  ScratchDirectory scratch_;
  std::string previousDirectory_;
};

// A profile of its own (not the global one), created with a fixed generator state.
std::unique_ptr<Profile> createdProfile(const std::string& name = "Test", std::uint32_t randomState = 1234);

// A mail record with the fields most tests leave alone filled in.
EmailsFileRecord mailRecord(std::uint32_t id, EmailTrigger trigger, std::vector<EmailsFileReply> replies = {});

}  // namespace karvossa::testing
