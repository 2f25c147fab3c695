// Validators of the addresses that internet flags carry: host names, IPv4
// and IPv6 addresses, e-mail addresses.
#pragma once

#include <string_view>

namespace torvex {

enum class AddressKind { ip, email };

// IP: a host name, an IPv4 address or an IPv6 address (written with
// separator between its groups); e-mail: an e-mail address.
bool valid_address(std::string_view text, AddressKind kind, char ipv6_separator);

// A letter first; then letters, digits, '-', '.', '_'; at least one '.',
// never two in a row, not at the end.
bool valid_host_name(std::string_view text);

// Four dot-separated numbers from the start of the text (anything after the
// fourth ignored), none negative, the first three at most 254 and the last at
// most 255; refused for 0.0.0.0, 127.0.0.1 and the private blocks.
bool valid_ipv4_address(std::string_view text);

// Eight hexadecimal groups of at most four digits between separators, one
// double separator standing for the groups of zero left out; refused when the
// groups add up to 0 in 16 bits.
bool valid_ipv6_address(std::string_view text, char separator);

// A letter first; letters, digits, '-', '.', '_' and exactly one '@'; a '.'
// after the '@'; no '.' beside the '@' or after another '.'; ending with
// neither '.' nor '@'.
bool valid_email_address(std::string_view text);

}  // namespace torvex
