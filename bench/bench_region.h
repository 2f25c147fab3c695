// A generated region for the whole-run benchmark: nets x bosses x points in
// boss format and point format segments, with realistic fields and flags and
// a share of faulty lines; a nodelist in which some bosses are on hold, down
// or missing; a flag control file; header and trailer files; and last week's
// list, made from a first run's list with about 2% of its lines changed.
// Everything is written as DOS text (CR LF) from a fixed seed, so every
// build sees the same region.
#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace torvex::bench {

struct RegionShape {
  int nets = 0;
  int bosses_per_net = 0;
  int points_per_boss = 0;
  int64_t point_lines() const { return int64_t{nets} * bosses_per_net * points_per_boss; }
};

// 40,000 points are 20 nets of 100 bosses with 20 points each; larger
// regions have more nets of the same size (at most 200 segments).
inline RegionShape shape_for_points(int64_t points) {
  RegionShape shape{0, 100, 20};
  shape.nets = static_cast<int>(points / (shape.bosses_per_net * shape.points_per_boss));
  if (shape.nets < 1) shape.nets = 1;
  return shape;
}

// A small deterministic generator (the same numbers with every library).
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33);
  }
  // 0 .. n-1
  uint32_t below(uint32_t n) { return next() % n; }
  // true in per_mille of 1000 throws
  bool chance(uint32_t per_mille) { return below(1000) < per_mille; }
  template <typename T, size_t N>
  const T& pick(const std::array<T, N>& items) {
    return items[below(N)];
  }

 private:
  uint64_t state_;
};

constexpr int kFirstNet = 500;
constexpr int kFormatEvery = 4;  // every fourth net sends its segment in the point format

inline constexpr std::array<std::string_view, 12> kSystemNames = {
    "Point_Station", "Home_BBS", "The Lonely Point", "Night_Owl", "Attic_Mail", "Blue_Box",
    "Kitchen Table", "Modem_Corner", "Late_Shift", "Harbour_Light", "Old_Mill", "Quiet_Room"};
inline constexpr std::array<std::string_view, 12> kTowns = {
    "Amsterdam", "Utrecht", "Den_Haag", "Rotterdam", "Leiden", "Delft",
    "Haarlem", "Zwolle", "Groningen", "Eindhoven", "Tilburg", "Breda"};
inline constexpr std::array<std::string_view, 12> kSysops = {
    "Jan_Jansen", "Piet_de_Vries", "Kees Bakker", "Anna_Smit", "Lisa_de_Wit", "Mark_Visser",
    "Rob_van_Dijk", "Els_Bos", "Tom_Mulder", "Joke_Meijer", "Henk_de_Boer", "Sanne_Dekker"};
inline constexpr std::array<std::string_view, 5> kSpeeds = {"9600", "33600", "14400", "2400", "300"};
// Good flag fields; none of them is redundant, converted or illegal.
inline constexpr std::array<std::string_view, 10> kFlagFields = {
    "XA,V34",           "CM,XA,V34",       "XA,V32B,U,ENC", "CM,XA,V42B,MO",     "XA",
    "CM,XA,V34,IBN",    "XA,V32B",         "CM,XA,V34,ITN", "XA,V34,IMI",        "CM,XA,V32B,V42B"};

// The flag lists and rules of the region.
inline constexpr std::string_view kFlagControl =
    "; flag lists of the benchmark region\r\n"
    "FLAGS CM XA MO V34 V32B V32 V42B V42 H16 LO\r\n"
    "USER ENC XX\r\n"
    "IFLAGS IBN IFC ITN\r\n"
    "EFLAGS IMI ITX\r\n"
    "REDUNDANT V34 V32B V32\r\n"
    "REDUNDANT V42B V42\r\n"
    "CONVERT V32T V32B\r\n";

inline std::string phone_number(Dice& dice) {
  return "31-" + std::to_string(10 + dice.below(80)) + "-555" + std::to_string(1000 + dice.below(9000));
}

// One point line after its keyword ("," in the boss format, "Point," in the
// point format): about 2% carry one of the faults the field checks repair.
inline std::string point_fields(Dice& dice, int point, int boss_node) {
  std::string system(dice.pick(kSystemNames));
  std::string town(dice.pick(kTowns));
  std::string sysop(dice.pick(kSysops));
  std::string phone = dice.chance(400) ? "-Unpublished-" : phone_number(dice);
  std::string speed(dice.pick(kSpeeds));
  std::string flags(dice.pick(kFlagFields));
  // Internet flags carry their own address most of the time.
  if (flags.ends_with("IBN") || flags.ends_with("ITN")) {
    flags += ":p" + std::to_string(point) + ".n" + std::to_string(boss_node) + ".example.org";
  } else if (flags.ends_with("IMI")) {
    flags += ":sysop" + std::to_string(point) + "@example.net";
  }
  if (dice.chance(20)) {
    switch (dice.below(12)) {
      case 0: phone = "31 20 555" + std::to_string(1000 + dice.below(9000)); break;  // blanks in the number
      case 1: speed = "9600b"; break;
      case 2: system.clear(); break;
      case 3: town += "\x82"; break;                       // a suspect character
      case 4: flags = "XA,XA,V34"; break;                  // a duplicate
      case 5: flags = "CM,XYZ,V34"; break;                 // an illegal flag
      case 6: flags = "V34,V32B,XA"; break;                // a redundant flag
      case 7: flags = "XA,V32T"; break;                    // a flag to convert
      case 8: sysop = "__" + sysop; break;                 // leading blanks
      case 9: flags = "CM,IBN"; system = "Home BBS"; break;  // an IP flag without an address
      case 10: flags = "cm,xa,v34"; break;                 // lower case
      default: flags = "XA,U,CM"; break;                   // a regular flag among the user flags
    }
  }
  std::string line = std::to_string(point);
  for (const std::string* field : {&system, &town, &sysop, &phone, &speed, &flags}) {
    line += ',';
    line += *field;
  }
  return line;
}

// Which bosses the nodelist knows, and how.
enum class BossListing { listed, hold, down, missing };

inline BossListing listing_of(int net, int node) {
  Dice dice(uint64_t(net) * 100003u + uint64_t(node));
  uint32_t roll = dice.below(1000);
  if (roll < 10) return BossListing::missing;
  if (roll < 20) return BossListing::hold;
  if (roll < 25) return BossListing::down;
  return BossListing::listed;
}

inline int boss_node(int index) { return 10 * (index + 1); }

inline std::string segment_name(int net_index) {
  const int net = kFirstNet + net_index;
  return "NET" + std::to_string(net) + (net_index % kFormatEvery == kFormatEvery - 1 ? ".PTS" : ".LST");
}

inline void write_segment(const std::filesystem::path& path, const RegionShape& shape, int net_index) {
  const int net = kFirstNet + net_index;
  const bool point_format = net_index % kFormatEvery == kFormatEvery - 1;
  Dice dice(uint64_t(net) * 7919u + 17u);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ";A Points of net " << net << "\r\n;\r\n";
  if (point_format) out << "Host," << net << ",Net_" << net << ",Amsterdam,Net_Coordinator,-Unpublished-,9600,CM\r\n";
  for (int b = 0; b < shape.bosses_per_net; ++b) {
    const int node = boss_node(b);
    if (point_format) {
      out << "," << node << ",Node_" << node << "," << dice.pick(kTowns) << "," << dice.pick(kSysops) << ","
          << phone_number(dice) << ",33600,CM,XA\r\n";
    } else {
      out << "Boss,2:" << net << "/" << node << "\r\n";
    }
    for (int p = 1; p <= shape.points_per_boss; ++p) {
      out << (point_format ? "Point," : ",") << point_fields(dice, p, node) << "\r\n";
    }
  }
}

inline void write_nodelist(const std::filesystem::path& path, const RegionShape& shape) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ";A Benchmark region nodelist\r\n;\r\n";
  out << "Zone,2,Europe,Somewhere,Zone_Coordinator,31-10-5550000,9600,CM,XA\r\n";
  out << "Region,28,Netherlands,Amsterdam,Region_Coordinator,31-20-5550001,9600,CM,XA\r\n";
  for (int n = 0; n < shape.nets; ++n) {
    const int net = kFirstNet + n;
    out << "Host," << net << ",Net_" << net << ",Amsterdam,Net_Coordinator,31-20-5550002,9600,CM,XA\r\n";
    for (int b = 0; b < shape.bosses_per_net; ++b) {
      const int node = boss_node(b);
      // A node without points between the bosses, as in a real net.
      out << "," << node - 5 << ",Plain_Node,Utrecht,Some_Sysop,31-30-5550200,9600,XA\r\n";
      const char* keyword = "";
      switch (listing_of(net, node)) {
        case BossListing::missing: continue;
        case BossListing::hold: keyword = "Hold"; break;
        case BossListing::down: keyword = "Down"; break;
        case BossListing::listed: break;
      }
      out << keyword << "," << node << ",Boss_" << node << ",Leiden,Boss_Sysop,31-71-5550007,33600,CM,XA,V34\r\n";
    }
  }
  out << '\x1a';
}

inline void write_text(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Writes the region into dir (emptied first) with its TORVEX.CFG.
inline void write_region(const std::filesystem::path& dir, const RegionShape& shape) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string config =
      "; benchmark region\r\n"
      "-l\r\n"
      "y=Benchmark_Pointlist\r\n"
      "n=REGION28\r\n"
      "p=PNTLIST\r\n"
      "h=PNTLIST.H\r\n"
      "t=PNTLIST.T\r\n"
      "d=PNTDIFF\r\n"
      "z=2:500\r\n"
      "k=1\r\n"
      "+f\r\n"
      "f=@FLAGS.CTL\r\n";
  for (int n = 0; n < shape.nets; ++n) {
    write_segment(dir / segment_name(n), shape, n);
    config += "i=" + segment_name(n) + "\r\n";
  }
  write_text(dir / "TORVEX.CFG", config);
  write_text(dir / "FLAGS.CTL", kFlagControl);
  write_nodelist(dir / "REGION28.001", shape);
  write_text(dir / "PNTLIST.H", "This pointlist is compiled for the benchmark region.\r\n;S Send your updates.\r\n");
  write_text(dir / "PNTLIST.T", ";S End of the benchmark pointlist.\r\n");
}

// The lists TORVEX has written into dir: PNTLIST with a numbered extension.
inline std::vector<std::filesystem::path> numbered_lists(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> lists;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 11 && name.starts_with("PNTLIST.") && std::isdigit(static_cast<unsigned char>(name[8])) &&
        std::isdigit(static_cast<unsigned char>(name[9])) && std::isdigit(static_cast<unsigned char>(name[10]))) {
      lists.push_back(entry.path());
    }
  }
  return lists;
}

// Removes what a run writes into dir, so that the next run starts where the
// first one did: every numbered list but last_week, the backup, the phone
// list, the difference file and the log.
inline void remove_run_output(const std::filesystem::path& dir, const std::filesystem::path& last_week) {
  for (const std::filesystem::path& list : numbered_lists(dir)) {
    if (list != last_week) std::filesystem::remove(list);
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("PNTDIFF") || name == "PNTLIST.BAK" || name == "PNTLIST.FON" || name == "TORVEX.LOG") {
      std::filesystem::remove(entry.path());
    }
  }
}

// CRC-16 of the list checksum, a bit at a time, folded into crc.
inline uint16_t list_crc(std::string_view bytes, uint16_t crc) {
  for (unsigned char byte : bytes) {
    crc ^= static_cast<uint16_t>(byte << 8);
    for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

// Turns the list of a first run into last week's list: the number a week
// back, about 2% of the point lines changed (other flags, a line that is new
// this week, a line that is gone), and the rest of that run's output removed.
// Returns last week's list (empty when the first run left no single list).
inline std::filesystem::path make_last_weeks_list(const std::filesystem::path& dir) {
  const std::vector<std::filesystem::path> lists = numbered_lists(dir);
  if (lists.size() != 1) return {};
  const std::filesystem::path this_week = lists.front();
  const int number = std::stoi(this_week.extension().string().substr(1));
  const int last = number > 7 ? number - 7 : number + 358;
  std::string digits = std::to_string(last);
  digits.insert(0, 3 - digits.size(), '0');
  std::filesystem::path last_week = this_week;
  last_week.replace_extension("." + digits);

  std::ifstream in(this_week, std::ios::binary);
  std::ofstream file(last_week, std::ios::binary | std::ios::trunc);
  // Written as it is read, the body's checksum taken on the way and put
  // into the header line at the end, so that no copy of the list is held.
  uint16_t crc = 0;
  std::streamoff checksum_at = -1;
  auto out = [&](std::string_view text) {
    file << text;
    if (checksum_at >= 0) crc = list_crc(text, crc);
  };
  Dice dice(2007);
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "\x1a") {
      file << line;  // the end-of-file mark, outside the checksum
      break;
    }
    if (header) {
      // Last week's header line carries last week's day number.
      const std::string this_number = "Day number " + this_week.extension().string().substr(1);
      if (size_t at = line.find(this_number); at != std::string::npos) {
        line.replace(at, this_number.size(), "Day number " + digits);
      }
      file << line << "\r\n";
      checksum_at = static_cast<std::streamoff>(line.size()) - 5;
      header = false;
      continue;
    }
    if (!line.empty() && line[0] == ',' && dice.chance(20)) {
      switch (dice.below(3)) {
        case 0: out(line.substr(0, line.rfind(',')) + ",LO\r\n"); continue;  // other flags then
        case 1: continue;                                                    // new this week
        default: out(line + "\r\n,99,Gone_Point,Delft,Old_Sysop,-Unpublished-,300\r\n"); continue;
      }
    }
    out(line + "\r\n");
  }
  in.close();
  if (checksum_at >= 0) {
    std::string sum = std::to_string(crc);
    sum.insert(0, 5 - sum.size(), '0');
    file.seekp(checksum_at);
    file << sum;
  }
  file.close();
  remove_run_output(dir, last_week);
  return last_week;
}

}  // namespace torvex::bench
