/*
 * Gives a campaign test its own directory, mail and profiles. The constructor enters the directory
 * and makes its Data folder the search root, and writeMail puts the letters there. Working
 * directory, search roots and templates belong to the whole process, so two of these objects must
 * not overlap.
 */
#include "tests/campaign/campaign_scratch.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "campaign/email_templates.h"
#include "core/resource_locator.h"
#include "tools/datakit/content/default_controls.h"

namespace karvossa::testing {

CampaignScratch::CampaignScratch() : previousDirectory_(std::filesystem::current_path().string()) {
  const std::vector<uint8_t> controls = writeControlsFile(defaultControls());
  writeBytes(scratch_.at("Data/controls.dat"), {controls.begin(), controls.end()});
  if (chdir(scratch_.path().c_str()) != 0) throw std::runtime_error("cannot enter " + scratch_.path());
  resourceLocator.clear();
  addSearchRoot(scratch_.at("Data"));
  emailTemplates.clear();
}

CampaignScratch::~CampaignScratch() {
  emailTemplates.clear();
  resourceLocator.clear();
  // The directory is left before scratch_ is destroyed, as members go after this body. A failure
  // is only printed, because throwing from a destructor would end the program.
  if (chdir(previousDirectory_.c_str()) != 0) std::perror("chdir");
}

void CampaignScratch::writeMail(const std::vector<EmailsFileRecord>& records) {
  const std::vector<uint8_t> bytes = writeEmailsFile(records);
  writeBytes(scratch_.at("Data/emails.dat"), {bytes.begin(), bytes.end()});
  emailTemplates.clear();
}

// Throws on failure, so a test never gets a half-made profile.
std::unique_ptr<Profile> createdProfile(const std::string& name, std::uint32_t randomState) {
  auto profile = std::make_unique<Profile>();
  if (!profile->create(name, randomState)) throw std::runtime_error("create failed");
  return profile;
}

EmailsFileRecord mailRecord(std::uint32_t id, EmailTrigger trigger, std::vector<EmailsFileReply> replies) {
  EmailsFileRecord record;
  record.name = "mail" + std::to_string(id);
  record.id = id;
  record.sender = "Sender " + std::to_string(id);
  record.subject = "Subject " + std::to_string(id);
  record.body = "Body " + std::to_string(id);
  record.trigger = static_cast<std::uint32_t>(trigger);
  record.replies = std::move(replies);
  return record;
}

}  // namespace karvossa::testing
