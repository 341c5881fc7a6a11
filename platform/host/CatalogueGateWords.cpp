#include "platform/host/CatalogueGateWords.hpp"

#include "platform/host/HostText.hpp"
#include "platform/host/HostWords.hpp"

std::string CatalogueGateWords::title() const {
    return HostText::say(HostWords::kGateTitle);
}

std::string CatalogueGateWords::question(int first, int second) const {
    const HostMessage& message = HostWords::kGateQuestion;
    return MessageCatalogue::fill(HostText::catalogue().text(message.context, message.id),
                                  {{"a", HostText::digitWord(first)}, {"b", HostText::digitWord(second)}});
}

std::string CatalogueGateWords::waitMessage(int seconds) const {
    // A minute and more is said in whole minutes, rounded up: the wait is never shorter than said.
    if (seconds >= 60) {
        return HostText::sayCount(HostWords::kGateWaitMinutes,
                                  static_cast<unsigned long>((seconds + 59) / 60));
    }
    return HostText::sayCount(HostWords::kGateWaitSeconds, static_cast<unsigned long>(seconds));
}
