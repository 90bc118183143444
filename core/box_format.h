// A .box archive is a zip file standing in for a directory of the data set: "<directory>.box" holds the files
// below "<directory>/" under their names relative to it. Shared by the search (core/resource_locator.h) and the
// data kit's packer (tools/datakit/content/data_set.h).
#pragma once

namespace karvossa {

constexpr char kBoxExtension[] = ".box";

}  // namespace karvossa
