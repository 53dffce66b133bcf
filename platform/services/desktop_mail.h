#pragma once
// The e-mail composer on the desktop: each message is written as an
// RFC 5322 file, DATA/outbox/message-N.eml (N counting up from the first
// free number), with the attachment as a base64 MIME part, and recorded as
// `email "PATH"`; one that cannot be written as `email "PATH" failed: REASON`.
#include <filesystem>
#include <functional>

#include "platform/services/local_time.h"
#include "platform/services/mail.h"

namespace bookar {

class DeviceRecord;

class DesktopMail : public Mail {
public:
    // `now` tells the device's local date and time, the message's Date.
    DesktopMail(DeviceRecord& record, std::filesystem::path dataFolder, std::function<LocalDateTime()> now)
        : record_(record), outbox_(std::move(dataFolder) / "outbox"), now_(std::move(now)) {}
    void compose(std::string_view to, std::string_view subject, std::string_view body, bool html,
                 std::string_view attachment) override;

private:
    DeviceRecord& record_;
    std::filesystem::path outbox_;
    std::function<LocalDateTime()> now_;
};

}  // namespace bookar
