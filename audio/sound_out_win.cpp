#include "audio/sound_out.h"

#include "audio/sample_loop.h"
#include "audio/wav_image.h"

#include <windows.h>

#include <mmsystem.h>

#include <array>
#include <thread>

namespace {

// A few short buffers in turn: short for a prompt start, several so that
// one is always queued while the thread refills another.
constexpr int kBufferCount = 4;
constexpr DWORD kBufferBytes = 2 * (kPreviewSampleRate / 20); // 50 ms of 16-bit samples

WAVEFORMATEX previewFormat()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kPreviewSampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

} // namespace

// An open waveOut device fed by a thread of its own: the device signals the
// event as it returns each buffer, and the thread fills it with the samples
// that follow, from the first again after the last, and queues it again.
class SoundOut::Playback
{
public:
    // Null when there is no output or it refuses the sound.
    static std::unique_ptr<Playback> start(const QByteArray &wavImage)
    {
        if (waveOutGetNumDevs() == 0)
            return nullptr;
        const HANDLE bufferDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (!bufferDone)
            return nullptr;
        HWAVEOUT device = nullptr;
        const WAVEFORMATEX format = previewFormat();
        if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone), 0,
                        CALLBACK_EVENT)
            != MMSYSERR_NOERROR) {
            CloseHandle(bufferDone);
            return nullptr;
        }
        return std::unique_ptr<Playback>(new Playback(wavImage, device, bufferDone));
    }

    ~Playback()
    {
        // The thread goes first: once it has ended, nothing queues a buffer again.
        refiller_.request_stop();
        SetEvent(bufferDone_);
        refiller_.join();
        waveOutReset(device_);
        for (WAVEHDR &header : headers_) {
            while (waveOutUnprepareHeader(device_, &header, sizeof header) == WAVERR_STILLPLAYING)
                WaitForSingleObject(bufferDone_, 10);
        }
        waveOutClose(device_);
        CloseHandle(bufferDone_);
    }

private:
    Playback(const QByteArray &wavImage, HWAVEOUT device, HANDLE bufferDone)
        : samples_(wavImage),
          device_(device),
          bufferDone_(bufferDone)
    {
        for (int i = 0; i < kBufferCount; ++i) {
            headers_[i].lpData = buffers_[i].data();
            headers_[i].dwBufferLength = kBufferBytes;
            waveOutPrepareHeader(device_, &headers_[i], sizeof headers_[i]);
        }
        refiller_ = std::jthread([this](std::stop_token stop) { refill(stop); });
    }

    // Queues every buffer, then each one again as the device returns it, in
    // the order they were queued. Ends when asked, or when the device
    // refuses a buffer: the sound then stops by itself.
    void refill(const std::stop_token &stop)
    {
        for (WAVEHDR &header : headers_) {
            if (!queue(header))
                return;
        }
        for (int oldest = 0;;) {
            WaitForSingleObject(bufferDone_, INFINITE);
            if (stop.stop_requested())
                return;
            for (; headers_[oldest].dwFlags & WHDR_DONE; oldest = (oldest + 1) % kBufferCount) {
                if (!queue(headers_[oldest]))
                    return;
            }
        }
    }

    bool queue(WAVEHDR &header)
    {
        samples_.fill(header.lpData, header.dwBufferLength);
        return waveOutWrite(device_, &header, sizeof header) == MMSYSERR_NOERROR;
    }

    SampleLoop samples_;
    const HWAVEOUT device_;
    const HANDLE bufferDone_;
    std::array<std::array<char, kBufferBytes>, kBufferCount> buffers_{};
    std::array<WAVEHDR, kBufferCount> headers_{};
    std::jthread refiller_;
};

SoundOut::SoundOut() = default;

SoundOut::~SoundOut()
{
    stop();
}

bool SoundOut::playLooped(const QByteArray &wavImage)
{
    stop();
    if (wavImage.size() <= kWavHeaderSize)
        return true;
    playback_ = Playback::start(wavImage);
    return playback_ != nullptr;
}

void SoundOut::stop()
{
    playback_.reset();
}
