/*
 * Builds the gate's sentences from catalogue messages in the language in use, looked up afresh on
 * each call.
 */
#include "platform/host/CatalogueGateWords.hpp"

#include "platform/host/HostText.hpp"
#include "platform/host/HostWords.hpp"

std::string CatalogueGateWords::title() const {
    return HostText::say(HostWords::kGateTitle);
}

std::string CatalogueGateWords::question(const GatePuzzle::Products& products) const {
    const HostMessage& message = HostWords::kGateQuestion;
    // The places are named, so a translation may put them in its own order: a and b are the first
    // product's factors, c and d the second's.
    return MessageCatalogue::fill(HostText::catalogue().text(message.context, message.id),
                                  {{"a", HostText::digitWord(products[0].first)},
                                   {"b", HostText::digitWord(products[0].second)},
                                   {"c", HostText::digitWord(products[1].first)},
                                   {"d", HostText::digitWord(products[1].second)}});
}

std::string CatalogueGateWords::waitMessage(int seconds) const {
    // A minute and more is said in whole minutes, rounded up: the wait is never shorter than said.
    if (seconds >= 60) {
        // Whole-number division after adding 59 rounds up: 60 gives 1, 61 gives 2, 120 still gives
        // 2.
        return HostText::sayCount(HostWords::kGateWaitMinutes,
                                  static_cast<unsigned long>((seconds + 59) / 60));
    }
    return HostText::sayCount(HostWords::kGateWaitSeconds, static_cast<unsigned long>(seconds));
}
