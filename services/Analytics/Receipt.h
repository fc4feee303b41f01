#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quorval::Master {

// The three members of an in-app store receipt, matched by name in the receipt's JSON text. The analytics
// facade knows it as Analytics::Receipt.
struct Receipt {
    std::string Store;
    std::string TransactionID;
    std::string Payload;

    // Reads the receipt text: it must be a JSON object; a member that is absent stays empty, one that is
    // present must be a string. On failure nullopt, with the reason in `error`.
    [[nodiscard]] static std::optional<Receipt> FromJson(std::string_view json, std::string& error);
};

} // namespace Quorval::Master
