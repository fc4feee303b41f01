/*
 * Turns receipt text into a Receipt, rejecting malformed input through `error` instead of an
 * exception.
 */
#include "services/Analytics/Receipt.h"

#include <nlohmann/json.hpp>

namespace Quorval::Master {

std::optional<Receipt> Receipt::FromJson(std::string_view json, std::string& error) {
    // With exceptions switched off, a syntax error yields a discarded value, which the next check
    // catches.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = "the receipt is not a JSON object";
        return std::nullopt;
    }
    Receipt receipt;
    for (auto [name, member] :
         {std::pair{"Store", &Receipt::Store}, std::pair{"TransactionID", &Receipt::TransactionID},
          std::pair{"Payload", &Receipt::Payload}}) {
        auto it = parsed.find(name);
        // An explicit null counts as absent: {"Store": null} gives an empty Store, while {"Store":
        // 5} fails.
        if (it == parsed.end() || it->is_null())
            continue;
        if (!it->is_string()) {
            error = std::string("the receipt's \"") + name + "\" is not a string";
            return std::nullopt;
        }
        receipt.*member = it->get<std::string>();
    }
    return receipt;
}

} // namespace Quorval::Master
