/*
 * Gathers facts about the program, user, machine and main stack into one static record at
 * start-up, then combines them with a fault's signal info and registers into a text report.
 * prepareCrashReport has to run first, in normal context, because lookups such as getpwuid_r and
 * localtime_r do not belong in a signal handler. writeCrashReport opens the file and calls the
 * section printers in report order; their text collects in reportBuffer and goes to reportFd when
 * the buffer fills and once more at the end. Process memory is read through readMemory, and the
 * module list comes from /proc/self/maps. The shared state has no locks, so one thread at a time
 * may write.
 */
#include "platform/crash_report.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/signal_safe_format.h"

// Addresses print with all their digits.
#if UINTPTR_MAX > 0xffffffffu
#define KARVOSSA_ADDRESS "%016lx"
#else
// Both forms expect an unsigned long, hence the casts wherever an address is printed.
#define KARVOSSA_ADDRESS "%08lx"
#endif

namespace karvossa {

namespace {

// Also bounds a single piece of text: printCrashReport cuts one that is longer to 8191 characters.
constexpr std::size_t kBufferSize = 8192;
// Leaves at least 1024 bytes free after the check in printCrashReport, so a short piece rarely has
// to be formatted twice.
constexpr std::size_t kFlushThreshold = 7168;
// Counted in 4-byte words on 64-bit systems too: 3072 * 4 = 12288 bytes, or 768 lines of 16 bytes.
constexpr std::uintptr_t kStackWords = 3072;
constexpr std::size_t kNameLength = 199;            // 198 characters and the terminator
constexpr std::uintptr_t kGuardArea = 1024 * 1024;  // below the main stack; a fault there is an overflow

// Everything the handler must not compute itself.
struct Prepared {
  // The defaults stand wherever gathering fails; this one is relative to the current directory.
  char reportPath[PATH_MAX] = "error.log";
  char programPath[PATH_MAX] = "Unknown";
  char programName[NAME_MAX + 1] = "Unknown";
  char userName[kNameLength] = "Unknown";
  char systemName[sizeof(utsname::sysname)] = "Unknown";
  char systemVersion[48] = "0.0.0";
  long processors = 0;
  int processorType = 0;
  // Seconds to add to UTC, fixed at start-up: a daylight saving change during the run does not
  // alter the times in the report.
  std::int64_t utcOffset = 0;
  // Lowest address of the stack. 0 means unknown, and exceptionCodeFor then reports no stack
  // overflow.
  std::uintptr_t stackLow = 0;
  // End of the stack, exclusive. While it is 0, printStack prints its heading but no lines.
  std::uintptr_t stackTop = 0;
  std::uint64_t addressSpace = 0;
  long pageSize = 4096;
  // /proc/self/mem, kept open for readMemory's second attempt; -1 when it could not be opened.
  int memoryFd = -1;
};

Prepared prepared;
// Cleared before the file is opened, so a failed open uses up the one attempt as well.
bool crashReportPending = true;
char reportBuffer[kBufferSize];
// Characters in reportBuffer not yet written, without the terminator.
std::size_t pendingLength = 0;
int reportFd = -1;

// Cuts the text to size - 1 characters and always terminates it; size must be at least 1.
void copyText(char* target, std::size_t size, const char* source) {
  std::size_t i = 0;
  for (; i + 1 < size && source[i] != '\0'; ++i) target[i] = source[i];
  target[i] = '\0';
}

// The result points into path, so it lives only as long as path does, and subtracting path from it
// gives the length of the folder part. A path without a slash comes back whole.
const char* filePart(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// Memory of our own process, read by the kernel: an unmapped address fails instead of faulting.
std::size_t readMemory(void* target, std::uintptr_t address, std::size_t length) {
  iovec local = {target, length};
  iovec remote = {reinterpret_cast<void*>(address), length};
  // The count can be smaller than length, so callers compare it with the length they asked for.
  const ssize_t count = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  if (count >= 0) return static_cast<std::size_t>(count);
  // Reached when the first call fails, be it for an unmapped address or because the kernel refuses
  // the call. Addresses above LLONG_MAX would turn into negative file offsets.
  if (prepared.memoryFd < 0 || address > static_cast<std::uintptr_t>(LLONG_MAX)) return 0;
  const ssize_t fallback = pread(prepared.memoryFd, target, length, static_cast<off_t>(address));
  return fallback > 0 ? static_cast<std::size_t>(fallback) : 0;
}

// A write may take only part of the data, so the loop goes on from where it stopped. An
// interrupted write is repeated; any other failure drops the rest, as there is nowhere left to
// report it.
void writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

void flushCrashReport() {
  if (pendingLength > 0 && reportFd >= 0) writeAll(reportFd, reportBuffer, pendingLength);
  // Reset even when nothing could be written, so the caller always gets the whole buffer back.
  pendingLength = 0;
}

__attribute__((format(printf, 1, 2))) void printCrashReport(const char* format, ...) {
  if (pendingLength > kFlushThreshold) flushCrashReport();
  va_list arguments;
  va_start(arguments, format);
  // The first formatting uses up its va_list, so a second attempt needs a copy taken beforehand.
  va_list again;
  va_copy(again, arguments);
  std::size_t length = formatSignalSafeV(reportBuffer + pendingLength, kBufferSize - pendingLength, format, arguments);
  // The terminator needs a byte too: with 7000 characters pending 1192 bytes are left, so a piece
  // of 1191 characters fits and one of 1192 does not.
  if (length >= kBufferSize - pendingLength) {
    // The piece does not fit behind what is pending: write that out and format the piece again.
    flushCrashReport();
    length = formatSignalSafeV(reportBuffer, kBufferSize, format, again);
    if (length >= kBufferSize) length = kBufferSize - 1;
  }
  // The terminator is not counted, so the next piece overwrites it and the text stays continuous.
  pendingLength += length;
  va_end(again);
  va_end(arguments);
}

// Rounds up to whole units of 1048576 bytes: 0 gives 0, 1 gives 1 and 1048577 gives 2.
unsigned long megabytes(std::uint64_t bytes) { return static_cast<unsigned long>((bytes + 0xFFFFF) >> 20); }

// One line of /proc/self/maps.
struct MapsLine {
  // The range includes start and excludes end.
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  std::uint64_t offset = 0;
  std::uint64_t inode = 0;
  // Points into the reader's line buffer: the next call of next() overwrites it, so a caller that
  // keeps the path must copy it. Empty for anonymous memory.
  const char* path = "";
};

// Reads /proc/self/maps line by line with plain system calls.
class MapsReader {
 public:
  // A failed open leaves -1, and next() then returns false at once, as for an empty list.
  MapsReader() : fd_(open("/proc/self/maps", O_RDONLY | O_CLOEXEC)) {}
  ~MapsReader() {
    if (fd_ >= 0) close(fd_);
  }
  MapsReader(const MapsReader&) = delete;
  MapsReader& operator=(const MapsReader&) = delete;

  bool next(MapsLine& line) {
    if (fd_ < 0) return false;
    std::size_t length = 0;
    bool truncated = false;
    for (;;) {
      char c;
      if (!nextChar(c)) {
        // Input that ends without a newline still yields its last line; only an end with nothing
        // collected stops the walk.
        if (length == 0) return false;
        break;
      }
      if (c == '\n') break;
      if (length + 1 < sizeof line_) {
        line_[length++] = c;
      } else {
        // The rest of an overlong line is still consumed, so the next call starts at a line
        // boundary.
        truncated = true;
      }
    }
    line_[length] = '\0';
    parse(line, truncated);
    return true;
  }

 private:
  // End of file and a read error both return false; the callers do not tell them apart.
  bool nextChar(char& c) {
    // Also true before the first read, when both are 0.
    if (position_ == filled_) {
      ssize_t count;
      do {
        count = read(fd_, chunk_, sizeof chunk_);
      } while (count < 0 && errno == EINTR);
      if (count <= 0) return false;
      filled_ = static_cast<std::size_t>(count);
      position_ = 0;
    }
    c = chunk_[position_++];
    return true;
  }

  // Moves p behind the digits and stops at the first other character. Only lower-case letters
  // count, which is how the kernel prints these fields. Without a digit it returns 0 and leaves p
  // where it was.
  static std::uint64_t hexNumber(const char*& p) {
    std::uint64_t value = 0;
    for (;; ++p) {
      const char c = *p;
      if (c >= '0' && c <= '9') {
        value = value * 16 + static_cast<std::uint64_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value = value * 16 + static_cast<std::uint64_t>(c - 'a' + 10);
      } else {
        return value;
      }
    }
  }

  // Skips one field and the blanks after it. Both loops stop at the terminator, so a short line is
  // never overrun.
  static void skipField(const char*& p) {
    while (*p != ' ' && *p != '\0') ++p;
    while (*p == ' ') ++p;
  }

  // Takes "00400000-0040b000 r-xp 00001000 08:02 1234 /opt/game" apart into start 0x400000, end
  // 0x40b000, offset 0x1000, inode 1234 and the path. The path is the whole rest of the line, so
  // blanks inside it survive. A truncated line gets an empty path, because a cut one would name
  // the wrong file.
  void parse(MapsLine& line, bool truncated) {
    const char* p = line_;
    line.start = static_cast<std::uintptr_t>(hexNumber(p));
    if (*p == '-') ++p;
    line.end = static_cast<std::uintptr_t>(hexNumber(p));
    while (*p == ' ') ++p;
    skipField(p);  // permissions
    line.offset = hexNumber(p);
    while (*p == ' ') ++p;
    skipField(p);  // device
    line.inode = 0;
    while (*p >= '0' && *p <= '9') line.inode = line.inode * 10 + static_cast<std::uint64_t>(*p++ - '0');
    while (*p == ' ') ++p;
    line.path = truncated ? "" : p;
  }

  int fd_;
  char chunk_[4096];
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  // A path of full length plus room for the fields in front of it.
  char line_[PATH_MAX + 128];
};

// The name stays "Unknown" when no mapping holds the address, as after a jump through a bad
// pointer, or when the mapping has no file behind it, like the vdso.
void faultingModule(std::uintptr_t address, char* name, std::size_t size) {
  copyText(name, size, "Unknown");
  MapsReader maps;
  MapsLine line;
  while (maps.next(line)) {
    if (address >= line.start && address < line.end) {
      if (line.path[0] == '/') copyText(name, size, filePart(line.path));
      return;
    }
  }
}

// The machine context, in the names of the report.
struct MachineState {
  std::uintptr_t instruction = 0;
  std::uintptr_t stack = 0;
  unsigned codeSegment = 0;
  bool writeFault = false;
};

MachineState machineState(const ucontext_t& context) {
  MachineState state;
  const auto& registers = context.uc_mcontext.gregs;
#if defined(__x86_64__)
  state.instruction = static_cast<std::uintptr_t>(registers[REG_RIP]);
  state.stack = static_cast<std::uintptr_t>(registers[REG_RSP]);
  // This slot packs four 16-bit selectors, with the code segment lowest; printRegisters takes
  // SegSs from the top 16 bits.
  state.codeSegment = static_cast<unsigned>(registers[REG_CSGSFS] & 0xffff);
  // Bit 1 of the page fault error code marks a write: 6 & 2 is not 0, so 6 is a write, while 4 is
  // a read.
  state.writeFault = (registers[REG_ERR] & 2) != 0;
#elif defined(__i386__)
  state.instruction = static_cast<std::uintptr_t>(registers[REG_EIP]);
  state.stack = static_cast<std::uintptr_t>(registers[REG_ESP]);
  state.codeSegment = static_cast<unsigned>(registers[REG_CS] & 0xffff);
  state.writeFault = (registers[REG_ERR] & 2) != 0;
#else
  static_cast<void>(registers);
#endif
  return state;
}

void printRegisters(const ucontext_t& context) {
  printCrashReport("\r\nContext:\r\n");
#if defined(__x86_64__)
  const auto& r = context.uc_mcontext.gregs;
  const auto value = [&r](int index) { return static_cast<unsigned long>(r[index]); };
  printCrashReport("RDI:    0x%016lx  RSI: 0x%016lx  RAX:   0x%016lx\r\n", value(REG_RDI), value(REG_RSI),
                   value(REG_RAX));
  printCrashReport("RBX:    0x%016lx  RCX: 0x%016lx  RDX:   0x%016lx\r\n", value(REG_RBX), value(REG_RCX),
                   value(REG_RDX));
  printCrashReport("RIP:    0x%016lx  RBP: 0x%016lx  SegCs: 0x%08lx\r\n", value(REG_RIP), value(REG_RBP),
                   value(REG_CSGSFS) & 0xffff);
  printCrashReport("EFlags: 0x%08lx  RSP: 0x%016lx  SegSs: 0x%08lx\r\n", value(REG_EFL), value(REG_RSP),
                   (value(REG_CSGSFS) >> 48) & 0xffff);
#elif defined(__i386__)
  const auto& r = context.uc_mcontext.gregs;
  const auto value = [&r](int index) { return static_cast<unsigned long>(r[index]); };
  printCrashReport("EDI:    0x%08lx  ESI: 0x%08lx  EAX:   0x%08lx\r\n", value(REG_EDI), value(REG_ESI), value(REG_EAX));
  printCrashReport("EBX:    0x%08lx  ECX: 0x%08lx  EDX:   0x%08lx\r\n", value(REG_EBX), value(REG_ECX), value(REG_EDX));
  printCrashReport("EIP:    0x%08lx  EBP: 0x%08lx  SegCs: 0x%08lx\r\n", value(REG_EIP), value(REG_EBP), value(REG_CS));
  printCrashReport("EFlags: 0x%08lx  ESP: 0x%08lx  SegSs: 0x%08lx\r\n", value(REG_EFL), value(REG_ESP), value(REG_SS));
#else
  static_cast<void>(context);
#endif
}

void printCodeBytes(std::uintptr_t address) {
  printCrashReport("\r\nBytes at CS:EIP:\r\n");
  for (std::uintptr_t i = 0; i < 16; ++i) {
    unsigned char byte = 0;
    if (readMemory(&byte, address + i, 1) == 1) {
      printCrashReport("%02x ", byte);
    } else {
      printCrashReport("?? ");
    }
  }
}

void printStack(std::uintptr_t stackPointer) {
  printCrashReport("\r\n\r\nStack:\r\n");
  const std::uintptr_t limit = stackPointer + kStackWords * 4;
  // Whichever comes first ends the dump, the end of the stack or 12288 bytes. A stack pointer at
  // or above stackTop prints no lines.
  const std::uintptr_t end = prepared.stackTop < limit ? prepared.stackTop : limit;
  for (std::uintptr_t address = stackPointer; address + 4 <= end; address += 16) {
    // The last line may be short: with 24 bytes to go, one line has four words and the next has
    // two.
    const std::uintptr_t words = (end - address) / 4 < 4 ? (end - address) / 4 : 4;
    std::uint32_t group[4] = {};
    // A line is printed only if all of it was read; the first one that fails ends the dump but not
    // the report.
    if (readMemory(group, address, words * 4) != words * 4) {
      printCrashReport("Exception encountered during stack dump.\r\n");
      return;
    }
    printCrashReport("0x" KARVOSSA_ADDRESS ": ", static_cast<unsigned long>(address));
    for (std::uintptr_t i = 0; i < words; ++i) printCrashReport("%08x ", group[i]);
    // Nine blanks, the width of "%08x ", keep the character column aligned on a short line.
    for (std::uintptr_t i = words; i < 4; ++i) printCrashReport("         ");
    char characters[17];
    std::size_t count = 0;
    for (std::uintptr_t i = 0; i < words; ++i) {
      for (int b = 0; b < 4; ++b) {
        // Taking the lowest byte first restores memory order on a little-endian machine:
        // 0x64636261 shows as "abcd".
        const unsigned c = (group[i] >> (8 * b)) & 0xff;
        characters[count++] = c >= 32 && c <= 126 ? static_cast<char>(c) : '.';
      }
    }
    characters[count] = '\0';
    printCrashReport("%s\r\n", characters);
  }
  printCrashReport("\r\n");
}

// One ELF file mapped into the process: its first mapping (offset 0) to the end of its last one.
struct Module {
  // A copy, since the path in a MapsLine does not outlast the next line.
  char path[PATH_MAX] = "";
  std::uint64_t inode = 0;
  std::uintptr_t base = 0;
  std::uintptr_t end = 0;
};

// Returns false for mapped files that are not ELF, such as data files, so that they take no number
// in the list. The magic is read from the mapping, not from the file.
bool printModule(const Module& module, int number) {
  static const unsigned char kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
  unsigned char magic[4] = {};
  if (readMemory(magic, module.base, sizeof magic) != sizeof magic || std::memcmp(magic, kElfMagic, 4) != 0) {
    return false;
  }
  long fileSize = 0;
  char fileTime[64] = "";
  struct stat info;
  // If the file has since been deleted or replaced, stat can fail; the module is still listed,
  // with size 0 and no time.
  if (stat(module.path, &info) == 0) {
    fileSize = static_cast<long>(info.st_size);
    formatFileTime(info.st_mtime, prepared.utcOffset, fileTime, sizeof fileTime);
  }
  printCrashReport("Module %d\r\n", number);
  printCrashReport("%s\r\n", module.path);
  printCrashReport("Image Base: 0x" KARVOSSA_ADDRESS "  Image Size: 0x%08lx\r\n",
                   static_cast<unsigned long>(module.base), static_cast<unsigned long>(module.end - module.base));
  // ELF files carry neither a checksum nor a link time.
  printCrashReport("Checksum:   0x%08x  Time Stamp: 0x%08x\r\n", 0u, 0u);
  printCrashReport("File Size:  %-10ld  File Time:  %s\r\n", fileSize, fileTime);
  printCrashReport("Version Information:\r\n");
  printCrashReport("   Company:    %s\r\n", "");
  printCrashReport("   Product:    %s\r\n", "");
  printCrashReport("   FileDesc:   %s\r\n", "");
  printCrashReport("   FileVer:    %d.%d.%d.%d\r\n", 0, 0, 0, 0);
  printCrashReport("   ProdVer:    %d.%d.%d.%d\r\n", 0, 0, 0, 0);
  printCrashReport("\r\n");
  return true;
}

void printModules() {
  static Module module;
  module = Module();
  int number = 1;
  MapsReader maps;
  MapsLine line;
  bool inModule = false;
  // Prints the module collected so far, if there is one. Clearing inModule makes a repeated call
  // harmless.
  const auto finish = [&] {
    if (inModule && printModule(module, number)) ++number;
    inModule = false;
  };
  while (maps.next(line)) {
    // Skipping does not close the current module, so anonymous memory between two mappings of a
    // library does not split it.
    if (line.path[0] != '/') continue;  // anonymous memory, the stack, the vdso
    const bool sameFile = inModule && line.inode == module.inode && std::strcmp(line.path, module.path) == 0;
    // Mappings of one file at offsets 0, 0x10000 and 0x80000 become one module, from the start of
    // the first to the end of the third. Offset 0 again means another copy of the file, which gets
    // its own entry.
    if (sameFile && line.offset != 0) {
      module.end = line.end;
      continue;
    }
    finish();
    // A file mapped only from a later offset has no ELF header in memory and starts no module.
    if (line.offset == 0) {
      copyText(module.path, sizeof module.path, line.path);
      module.inode = line.inode;
      module.base = line.start;
      module.end = line.end;
      inModule = true;
    }
  }
  // No line follows the last module to trigger its printing.
  finish();
}

void printSystem() {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  char time[64];
  formatFileTime(now.tv_sec, prepared.utcOffset, time, sizeof time);
  printCrashReport("Error occurred at %s.\r\n", time);
  printCrashReport("%s, run by %s.\r\n", prepared.programPath, prepared.userName);
  printCrashReport("Operating system:  %s (%s).\r\n", prepared.systemName, prepared.systemVersion);
  printCrashReport("%ld processor(s), type %d.\r\n", prepared.processors, prepared.processorType);

  struct sysinfo memory = {};
  sysinfo(&memory);
  // sysinfo counts memory in units of mem_unit bytes; 1 stands in if the field is 0.
  const std::uint64_t unit = memory.mem_unit != 0 ? memory.mem_unit : 1;
  const std::uint64_t total = memory.totalram * unit;
  // The page cache is not included, so the load can look higher than what programs really hold.
  const std::uint64_t available = (memory.freeram + memory.bufferram) * unit;
  // Multiplying before dividing keeps the precision: 8000 in total with 2000 available gives 75. A
  // failed sysinfo leaves total at 0 and must not cause a division by zero.
  const unsigned long load = total != 0 ? static_cast<unsigned long>((total - available) * 100 / total) : 0;
  std::uint64_t used = 0;
  const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (statm >= 0) {
    char text[64] = {};
    const ssize_t length = read(statm, text, sizeof text - 1);
    // The first number in statm is the program's virtual size in pages. If it cannot be read, used
    // stays 0 and all address space counts as free.
    for (ssize_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
      used = used * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    used *= static_cast<std::uint64_t>(prepared.pageSize);
    close(statm);
  }
  const std::uint64_t space = prepared.addressSpace;
  printCrashReport("%lu%% memory in use.\r\n", load);
  printCrashReport("%lu MBytes physical memory.\r\n", megabytes(total));
  printCrashReport("%lu MBytes physical memory free.\r\n", megabytes(available));
  printCrashReport("%lu MBytes paging file.\r\n", megabytes(memory.totalswap * unit));
  printCrashReport("%lu MBytes paging file free.\r\n", megabytes(memory.freeswap * unit));
  printCrashReport("%lu MBytes user address space.\r\n", megabytes(space));
  // The comparison keeps the unsigned subtraction from wrapping when more is used than the assumed
  // space.
  printCrashReport("%lu MBytes user address space free.\r\n", megabytes(space > used ? space - used : 0));
}

}  // namespace

// The program path comes first because the default report path is built from it. A repeated call
// overwrites what it can gather anew, while memoryFd is opened only once.
void prepareCrashReport(const CrashReportSetup& setup) {
  // readlink adds no terminator, so one byte is held back for it.
  const ssize_t length = readlink("/proc/self/exe", prepared.programPath, sizeof prepared.programPath - 1);
  if (length > 0) {
    prepared.programPath[length] = '\0';
    copyText(prepared.programName, sizeof prepared.programName, filePart(prepared.programPath));
    // Drops the last extension only: "game.1.bin" becomes "game.1". A name that merely starts with
    // a dot is kept.
    char* dot = std::strrchr(prepared.programName, '.');
    if (dot != nullptr && dot != prepared.programName) *dot = '\0';
  } else {
    copyText(prepared.programPath, sizeof prepared.programPath, "Unknown");
  }
  if (setup.reportPath != nullptr) {
    copyText(prepared.reportPath, sizeof prepared.reportPath, setup.reportPath);
  } else if (length > 0) {
    // The length includes the slash: "/opt/game/run" gives 10, so "error.log" lands right behind
    // "/opt/game/".
    const std::size_t folder = static_cast<std::size_t>(filePart(prepared.programPath) - prepared.programPath);
    std::memcpy(prepared.reportPath, prepared.programPath, folder);
    copyText(prepared.reportPath + folder, sizeof prepared.reportPath - folder, "error.log");
  }

  passwd entry;
  passwd* found = nullptr;
  char names[4096];
  // The strings in entry live in the local array names, so the user name has to be copied out
  // here.
  if (getpwuid_r(geteuid(), &entry, names, sizeof names, &found) == 0 && found != nullptr) {
    copyText(prepared.userName, sizeof prepared.userName, found->pw_name);
  }

  utsname system;
  if (uname(&system) == 0) {
    copyText(prepared.systemName, sizeof prepared.systemName, system.sysname);
    unsigned parts[3] = {};
    const char* p = system.release;
    // "5.15.0-91-generic" gives 5, 15 and 0; "6.1-rc2" gives 6, 1 and 0, since parsing halts at
    // the dash and the missing part stays 0.
    for (unsigned& part : parts) {
      while (*p >= '0' && *p <= '9') part = part * 10 + static_cast<unsigned>(*p++ - '0');
      if (*p == '.') ++p;
    }
    formatSignalSafe(prepared.systemVersion, sizeof prepared.systemVersion, "%u.%u.%u", parts[0], parts[1], parts[2]);
  }

  prepared.processors = sysconf(_SC_NPROCESSORS_ONLN);
#if defined(__x86_64__)
  prepared.processorType = 8664;
  prepared.addressSpace = std::uint64_t{1} << 47;
#elif defined(__i386__)
  prepared.processorType = 586;
  prepared.addressSpace = std::uint64_t{3} << 30;
#else
  prepared.addressSpace = std::uint64_t{1} << 47;
#endif
  rlimit limit;
  // A resource limit can only lower the figure set above, never raise it.
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < prepared.addressSpace) {
    prepared.addressSpace = limit.rlim_cur;
  }
  prepared.pageSize = sysconf(_SC_PAGESIZE);

  const time_t now = time(nullptr);
  tm local;
  if (localtime_r(&now, &local) != nullptr) prepared.utcOffset = local.tm_gmtoff;

  pthread_attr_t attributes;
  // Describes the calling thread, so this must run on the thread whose stack the report is to
  // show.
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    void* address = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &address, &size) == 0) {
      prepared.stackLow = reinterpret_cast<std::uintptr_t>(address);
      prepared.stackTop = prepared.stackLow + size;
    }
    pthread_attr_destroy(&attributes);
  }
  // Replaces the upper end only; stackLow, and with it the overflow check, still comes from the
  // thread.
  if (setup.stackTop != 0) prepared.stackTop = setup.stackTop;

  if (prepared.memoryFd < 0) prepared.memoryFd = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
}

// Relies on stackLow and pageSize from prepareCrashReport to tell a stack overflow from other bad
// accesses.
std::uint32_t exceptionCodeFor(const siginfo_t& info) {
  switch (info.si_signo) {
    case SIGSEGV: {
      const auto address = reinterpret_cast<std::uintptr_t>(info.si_addr);
      // With stackLow 0x7ffc00000000 and 4096-byte pages, addresses from 0x7ffbfff00000 to
      // 0x7ffc00000fff count as overflow. Adding to address instead of subtracting from stackLow
      // avoids a wrap below 0.
      const bool inGuardArea = prepared.stackLow != 0 && address + kGuardArea >= prepared.stackLow &&
                               address < prepared.stackLow + static_cast<std::uintptr_t>(prepared.pageSize);
      return inGuardArea ? 0xC00000FDu : 0xC0000005u;
    }
    case SIGILL:
      return info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
    case SIGBUS:
      // Only misalignment gets the first code; other bus errors, such as touching a mapped file
      // beyond its end, get the second.
      return info.si_code == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    case SIGFPE:
      switch (info.si_code) {
        case FPE_INTDIV:
          return 0xC0000094u;
        case FPE_INTOVF:
          return 0xC0000095u;
        case FPE_FLTDIV:
          return 0xC000008Eu;
        case FPE_FLTOVF:
          return 0xC0000091u;
        case FPE_FLTUND:
          return 0xC0000093u;
        case FPE_FLTRES:
          return 0xC000008Fu;
        case FPE_FLTSUB:
          return 0xC000008Cu;
        default:
          return 0xC0000090u;
      }
    case SIGTRAP:
      return 0x80000003u;
    default:
      // Not in the table of exceptionName, so it reads as an unknown type there.
      return 0;
  }
}

// Each name carries its article because the report puts it straight behind "caused". The strings
// are literals, so the pointer stays valid.
const char* exceptionName(std::uint32_t code) {
  struct Entry {
    std::uint32_t code;
    const char* name;
  };
  static const Entry kNames[] = {
      {0x40010005, "a Control-C"},
      {0x40010008, "a Control-Break"},
      {0x80000002, "a Datatype Misalignment"},
      {0x80000003, "a Breakpoint"},
      {0xC0000005, "an Access Violation"},
      {0xC0000006, "an In Page Error"},
      {0xC0000017, "a No Memory"},
      {0xC000001D, "an Illegal Instruction"},
      {0xC0000025, "a Noncontinuable Exception"},
      {0xC0000026, "an Invalid Disposition"},
      {0xC000008C, "a Array Bounds Exceeded"},
      {0xC000008D, "a Float Denormal Operand"},
      {0xC000008E, "a Float Divide by Zero"},
      {0xC000008F, "a Float Inexact Result"},
      {0xC0000090, "a Float Invalid Operation"},
      {0xC0000091, "a Float Overflow"},
      {0xC0000092, "a Float Stack Check"},
      {0xC0000093, "a Float Underflow"},
      {0xC0000094, "an Integer Divide by Zero"},
      {0xC0000095, "an Integer Overflow"},
      {0xC0000096, "a Privileged Instruction"},
      {0xC00000FD, "a Stack Overflow"},
      {0xC0000142, "a DLL Initialization Failed"},
      {0xE06D7363, "a Microsoft C++ Exception"},
  };
  for (const Entry& entry : kNames) {
    if (entry.code == code) return entry.name;
  }
  return "an Unknown exception type";
}

const char* daySuffix(int day) {
  // Must come before the last digit is looked at: 11 takes "th" although 21 takes "st".
  if (day % 100 >= 11 && day % 100 <= 13) return "th";
  switch (day % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

std::size_t formatFileTime(std::int64_t unixSeconds, std::int64_t utcOffset, char* out, std::size_t size) {
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  const std::int64_t local = unixSeconds + utcOffset;
  std::int64_t days = local / 86400;
  std::int64_t seconds = local % 86400;
  // Division truncates toward zero, so times before 1970 need a step back: -1 becomes day -1 with
  // 86399 seconds, which is 23:59:59.
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  // Days since 1970-01-01 to a civil date, in 400-year eras that start on 1 March.
  const std::int64_t shifted = days + 719468;
  // An era has 146097 days; the adjustment makes the division round down for negative values too.
  // For 1970-01-01, shifted is 719468, era 4 and dayOfEra 135080.
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const std::int64_t dayOfEra = shifted - era * 146097;
  // Takes the leap days out before dividing by 365: 135080 gives year 369 of the era, and
  // dayOfYear becomes 306.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Counted from March, any five months in a row up to January have 153 days, and the leap day
  // falls at the very end of the year. Day 306 gives month 10, which is January, and day 1.
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  // January and February belong to the year that began the March before, hence the extra 1: 369 +
  // 1600 + 1 = 1970.
  const long year = static_cast<long>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  const int hour = static_cast<int>(seconds / 3600);
  const int minute = static_cast<int>(seconds / 60 % 60);
  const int second = static_cast<int>(seconds % 60) & ~1;  // the two-second resolution of the date fields
  return formatSignalSafe(out, size, "%d%s %s, %ld %02d:%02d:%02d", day, daySuffix(day), kMonths[month - 1], year, hour,
                          minute, second);
}

int writeCrashReport(const siginfo_t& info, const ucontext_t& context, const char* threadName) {
  if (!crashReportPending) return 0;
  // Set before any other work, so a fault while reporting cannot start a second report.
  crashReportPending = false;

  // Replaces an earlier report. O_SYNC makes each write wait for the disk, as the process may end
  // right after, and O_NOFOLLOW makes the open fail if the path is a symbolic link.
  reportFd = open(prepared.reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_SYNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (reportFd < 0) {
    static const char kMessage[] = "Error creating exception report\r\n";
    writeAll(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    return 0;
  }
  pendingLength = 0;

  const std::uint32_t code = exceptionCodeFor(info);
  const MachineState state = machineState(context);
  char module[NAME_MAX + 1];
  // Looks up the instruction address, not the data address, so the module named is the one whose
  // code was running.
  faultingModule(state.instruction, module, sizeof module);
  printCrashReport("%s caused %s (0x%08x) \r\nin module %s at %04x:" KARVOSSA_ADDRESS ".\r\n\r\n", prepared.programName,
                   exceptionName(code), code, module, state.codeSegment, static_cast<unsigned long>(state.instruction));
  printCrashReport("Exception handler called in %s.\r\n", threadName);
  printSystem();
  // A stack overflow has its own code and gets no such line. On processors machineState does not
  // know, writeFault stays false and the text says "Read from".
  if (code == 0xC0000005u) {
    printCrashReport("%s location " KARVOSSA_ADDRESS " caused an access violation.\r\n",
                     state.writeFault ? "Write to" : "Read from",
                     static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(info.si_addr)));
  }
  printRegisters(context);
  printCodeBytes(state.instruction);
  printStack(state.stack);
  printModules();
  printCrashReport("\r\n===== [end of %s] =====\r\n", "error.log");
  // Needed for the tail of the report: the _exit in crashFilter would discard whatever is still in
  // reportBuffer.
  flushCrashReport();
  close(reportFd);
  reportFd = -1;
  return 0;
}

}  // namespace karvossa

#undef KARVOSSA_ADDRESS
