// The silent output: no device; each channel remembers how long its sound has left to play.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

namespace {

class SilentOutput final : public AudioOutput {
public:
    explicit SilentOutput(int channels) : slots(static_cast<std::size_t>(channels)) {}

    bool audible() const override { return false; }

    int FreeChannel() const override {
        for (std::size_t ch = 0; ch < slots.size(); ++ch)
            if (!slots[ch].busy) return static_cast<int>(ch);
        return -1;
    }

    bool Play(int channel, const AudioClip& clip, bool loop, float) override {
        slots[static_cast<std::size_t>(channel)] = {true, loop, clip.length()};
        return true;
    }

    void SetLevel(int, float) override {}

    void Stop(int channel) override { slots[static_cast<std::size_t>(channel)].busy = false; }

    bool Sounding(int channel, float elapsed) override {
        Slot& s = slots[static_cast<std::size_t>(channel)];
        if (!s.busy || s.loop) return s.busy;
        s.remaining -= elapsed;
        if (s.remaining <= 0) s.busy = false;
        return s.busy;
    }

    // A paused game asks with no elapsed time, so nothing more is needed here.
    void Pause(bool) override {}

private:
    struct Slot {
        bool busy = false;
        bool loop = false;
        double remaining = 0;
    };
    std::vector<Slot> slots;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeSilentOutput(int channels) { return std::make_unique<SilentOutput>(channels); }

}  // namespace engine
