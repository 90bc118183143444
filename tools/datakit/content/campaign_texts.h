// The mail and the archive, written as readable text in data/texts/ and encoded into emails.dat and archive.dat.
//
// emails.txt holds records of this form ('#' starts a comment line between records):
//   mail <label> <id>
//   from <sender>
//   subject <subject>
//   trigger none | random | level | periodic
//   level <campaign level>      rate <random rate>      weeks <weeks between sendings>
//   repeatable                  offer <replies offered, when fewer than all>
//   body
//   <lines of the message>
//   end
//   reply <text> [-> <label of the follow-up>]
// archive.txt holds entries of the form "entry <title>", the lines of the document, "end".
// Both parsers throw std::runtime_error naming the line of anything the game would not read as meant.
#pragma once

#include <string>
#include <vector>

#include "tools/datakit/formats/archive_writer.h"
#include "tools/datakit/formats/emails_writer.h"

namespace karvossa {

class DataSet;

std::vector<EmailsFileRecord> parseMailSource(const std::string& source);
std::vector<ArchiveFileEntry> parseArchiveSource(const std::string& source);
// Reads <folder>/texts/emails.txt and archive.txt and adds emails.dat and archive.dat.
void addCampaignTexts(DataSet& dataSet, const std::string& folder);

}  // namespace karvossa
