#pragma once
// Counts the visits of one marker's content: how often it was opened, how
// long it was looked at and how often it was shared. The totals live in the
// stored settings under the marker name followed by "timer", "counter" and
// "Shared", and pile up over runs until the upload sends and removes them.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/stopwatch.h"
#include "platform/core/component.h"

namespace bookar {

class DataMiningRecorder : public Component {
public:
    static void describe(TypeBuilder<DataMiningRecorder>& type);
    ~DataMiningRecorder() override;

    // The recorder created most recently; nothing reads it.
    static DataMiningRecorder* instance;

    std::string eventName;  // the marker name, prefix of the stored keys

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void onAppQuit() override;

    // Starts a visit: loads the stored totals and counts one opening.
    void InitiateDTM();
    // Ends the span: adds its whole seconds and stores the totals.
    void RecordDTM();
    // Counts a share and stores it at once.
    void RecordShareDTM();

private:
    float timer_ = 0;
    int32_t counter_ = 0;
    int32_t shareCounter_ = 0;
    std::optional<Stopwatch> s_;  // made when the object is created
};

}  // namespace bookar
