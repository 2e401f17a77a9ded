/*
 * Opens a sound file with FFmpeg, decodes its best audio stream and converts it to mono 16-bit
 * samples at kRecordingSampleRate, handing each converted chunk to a sink and reporting progress
 * as it goes. A SoundReader builds its pieces in a fixed order (the opened file, then the chosen
 * stream, then its decoder) and creates the resampler only once the first frame has been decoded.
 * At the end of the file it drains the decoder and then the resampler, so that no buffered samples
 * are lost. probe reports names, duration, channels and rate without decoding anything, and both
 * functions are exported as one module.
 */
#include "import/sound_file_module.h"

#include "core/operation_error.h"
#include "import/ffmpeg/format_names.h"
#include "table/recording_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// Each deleter passes the address of its own copy of the pointer, which is what the FFmpeg free
// functions take, so the unique_ptr's own pointer is left alone.
struct FormatCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct ResamplerFreer {
    void operator()(SwrContext *context) const { swr_free(&context); }
};
struct PacketFreer {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Decoder = std::unique_ptr<AVCodecContext, CodecFreer>;
using Resampler = std::unique_ptr<SwrContext, ResamplerFreer>;

QString ffmpegText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString::fromUtf8(text);
}

// The file as it is opened: checked for what a user can mend, and named
// so that FFmpeg takes it as a local file whatever its name looks like.
Format openFormat(const QString &path)
{
    // The checks run from the most to the least basic. A missing file is also unreadable, so
    // testing existence first gives the user the more precise message.
    const QFileInfo info(path);
    if (!info.exists())
        throw OperationError(QStringLiteral("Файл %1 не найден").arg(path));
    if (info.isDir())
        throw OperationError(QStringLiteral("%1 - папка, а не звуковой файл").arg(path));
    if (!info.isReadable())
        throw OperationError(QStringLiteral("Не удалось открыть файл %1: нет доступа").arg(path));
    if (info.size() == 0)
        throw OperationError(QStringLiteral("Файл %1 пуст: звука в нем нет").arg(path));

    // This sets FFmpeg's log level for the whole process, not just for this file.
    av_log_set_level(AV_LOG_QUIET); // the messages here say what went wrong, in the user's words
    AVDictionary *options = nullptr;
    // Together with the "file:" prefix, the whitelist keeps a name that looks like a URL or
    // contains a colon from being opened through any other protocol.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext *opened = nullptr;
    // FFmpeg takes UTF-8 names on Windows and the file system's bytes elsewhere.
#ifdef _WIN32
    const QByteArray url = "file:" + info.absoluteFilePath().toUtf8();
#else
    const QByteArray url = "file:" + QFile::encodeName(info.absoluteFilePath());
#endif
    // avformat_open_input consumes the options it recognises, and av_dict_free releases whatever
    // is left over, whether or not the open succeeded.
    const int result = avformat_open_input(&opened, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0)
        throw OperationError(
            QStringLiteral("Файл %1 не похож на звуковой: его формат не распознан").arg(path));
    // The context is wrapped only after a successful open, so avformat_close_input only ever runs
    // on an opened context.
    Format format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        throw OperationError(
            QStringLiteral("Файл %1 поврежден: не удалось разобрать его содержимое").arg(path));
    return format;
}

struct AudioStream {
    int index;
    const AVCodec *codec;
};

AudioStream audioStreamOf(AVFormatContext *format, const QString &path)
{
    const AVCodec *codec = nullptr;
    // A missing audio stream gets its own message. Any other failure, or a stream with no decoder,
    // is reported as an unreadable format.
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index == AVERROR_STREAM_NOT_FOUND)
        throw OperationError(QStringLiteral("В файле %1 нет звука").arg(path));
    if (index < 0 || !codec)
        throw OperationError(
            QStringLiteral("Звук файла %1 записан в формате, который программа не читает")
                .arg(path));
    return {index, codec};
}

Decoder openDecoder(AVFormatContext *format, const AudioStream &stream, const QString &path)
{
    // Copying the stream's parameters and opening the decoder can each fail, and both failures are
    // reported as an unreadable format.
    Decoder decoder(avcodec_alloc_context3(stream.codec));
    if (!decoder)
        throw std::bad_alloc();
    if (avcodec_parameters_to_context(decoder.get(), format->streams[stream.index]->codecpar) < 0
        || avcodec_open2(decoder.get(), stream.codec, nullptr) < 0)
        throw OperationError(
            QStringLiteral("Звук файла %1 записан в формате, который программа не читает")
                .arg(path));
    return decoder;
}

// Mixes down and resamples with the SoX engine, the best libswresample has;
// its own engine with a long filter stands in where it was built without.
// The SoX engine works in floats: given 16-bit samples it would dither its
// output with noise that differs from run to run, and the same sound file
// would not give the same recording twice.
Resampler makeResampler(const AVFrame &frame)
{
    // An unspecified channel order is replaced with the default layout for that channel count, so
    // the resampler knows how to mix the channels down to mono.
    AVChannelLayout input{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&input, frame.ch_layout.nb_channels);
    else
        av_channel_layout_copy(&input, &frame.ch_layout);
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    // The SoX engine is tried first and the built-in one second. If allocation fails, both
    // attempts are skipped and the error below is thrown. Once wrapped, a context whose swr_init
    // fails is freed at the end of its iteration, and input is uninitialised on both the return
    // path and the throw path.
    for (bool soxr : {true, false}) {
        SwrContext *made = nullptr;
        if (swr_alloc_set_opts2(&made, &mono, AV_SAMPLE_FMT_S16, kRecordingSampleRate, &input,
                                static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0,
                                nullptr)
            < 0)
            break;
        Resampler resampler(made);
        if (soxr) {
            av_opt_set_int(made, "resampler", SWR_ENGINE_SOXR, 0);
            av_opt_set_sample_fmt(made, "internal_sample_fmt", AV_SAMPLE_FMT_FLTP, 0);
        } else {
            av_opt_set_int(made, "filter_size", 64, 0);
        }
        if (swr_init(made) >= 0) {
            av_channel_layout_uninit(&input);
            return resampler;
        }
    }
    av_channel_layout_uninit(&input);
    throw OperationError(QStringLiteral("Не удалось перевести звук в 22050 отсчетов в секунду"));
}

class SoundReader
{
public:
    // Members are initialised in declaration order, so format_, stream_ and decoder_ must stay
    // declared in that order, since each one is built from the one before it.
    SoundReader(const QString &path, int64_t maxSamples, const SampleSink &sink,
                const ReadingProgress &progress)
        : path_(path),
          maxSamples_(maxSamples),
          sink_(sink),
          progress_(progress),
          format_(openFormat(path)),
          stream_(audioStreamOf(format_.get(), path)),
          decoder_(openDecoder(format_.get(), stream_, path))
    {
        // The duration is in AV_TIME_BASE units, e.g. 2,000,000 for two seconds, and is rescaled
        // to a count of output samples. It stays 0 when the container gives no duration.
        if (format_->duration > 0)
            expected_ = av_rescale(format_->duration, kRecordingSampleRate, AV_TIME_BASE);
    }

    void read()
    {
        std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
        std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
        if (!packet || !frame)
            throw std::bad_alloc();
        int result;
        // Packets from other streams are dropped. Each packet is unreferenced after use so the
        // same AVPacket can be reused, and any ending other than AVERROR_EOF is reported as a read
        // error.
        while ((result = av_read_frame(format_.get(), packet.get())) >= 0) {
            if (packet->stream_index == stream_.index)
                decode(packet.get(), frame.get());
            av_packet_unref(packet.get());
        }
        if (result != AVERROR_EOF)
            throw OperationError(
                QStringLiteral("Не удалось прочитать файл %1: %2").arg(path_, ffmpegText(result)));
        // A null packet puts the decoder into draining mode so it gives out the frames it has
        // buffered. The resampler is then flushed, but only if some frame ever created it.
        decode(nullptr, frame.get());
        if (resampler_)
            resample(nullptr, 0);
        // No samples at all after flushing means the file is empty or entirely broken.
        if (read_ == 0)
            throw OperationError(
                QStringLiteral("В файле %1 звук нулевой длины или поврежден").arg(path_));
    }

private:
    // Packets the decoder finds broken are skipped, as players do; a file
    // with nothing readable is refused once all is read.
    void decode(const AVPacket *packet, AVFrame *frame)
    {
        if (avcodec_send_packet(decoder_.get(), packet) < 0)
            return;
        while (avcodec_receive_frame(decoder_.get(), frame) >= 0) {
            // The resampler is built once, from the first decoded frame, since the input layout,
            // sample format and rate are only known at that point.
            if (!resampler_)
                resampler_ = makeResampler(*frame);
            resample(const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame);
        }
    }

    void resample(const uint8_t **input, int count)
    {
        for (;;) {
            // swr_get_out_samples gives an upper bound for count input samples, and 64 more is
            // added as slack. chunk_ is reused from call to call.
            const int room = swr_get_out_samples(resampler_.get(), count) + 64;
            chunk_.resize(static_cast<size_t>(room));
            auto *output = reinterpret_cast<uint8_t *>(chunk_.data());
            const int made = swr_convert(resampler_.get(), &output, room, input, count);
            if (made < 0)
                throw OperationError(QStringLiteral("Не удалось прочитать файл %1: %2")
                                         .arg(path_, ffmpegText(made)));
            read_ += made;
            // The limit is checked before the sink is called, so the chunk that crosses it is
            // never delivered. For example, with a limit of 1000 and 990 samples read, a chunk of
            // 20 makes 1010 and throws.
            if (read_ > maxSamples_)
                throw OperationError(tooLong());
            sink_(std::span<const int16_t>(chunk_.data(), static_cast<size_t>(made)));
            // expected_ is 0 when the duration is unknown, so progress receivers must allow for
            // that.
            if (progress_)
                progress_(read_, expected_);
            // Flushing gives out what is held back until nothing is left.
            if (input || made == 0)
                return;
        }
    }

    QString tooLong() const
    {
        // The minutes are maxSamples_ divided by the rate and by 60, shown to one decimal place,
        // so a limit worth 90 seconds reads 1.5.
        return QStringLiteral("Файл %1: звук длиннее, чем помещается в образ: допустимо не "
                              "больше %2 отсчетов (%3 мин)")
            .arg(path_, QString::number(maxSamples_),
                 QString::number(maxSamples_ / double(kRecordingSampleRate) / 60, 'f', 1));
    }

    QString path_;
    int64_t maxSamples_;
    // The sink and progress callbacks are held by reference, so the caller's objects must outlive
    // the reader. read() keeps it a temporary within a single call, which satisfies that.
    const SampleSink &sink_;
    const ReadingProgress &progress_;
    Format format_;
    AudioStream stream_;
    Decoder decoder_;
    Resampler resampler_;
    int64_t expected_ = 0;
    int64_t read_ = 0;
    std::vector<int16_t> chunk_;
};

// probe opens the file and picks a stream without opening a decoder. durationMs keeps its default
// when the container gives no duration.
SoundFileInfo probe(const QString &path)
{
    const Format format = openFormat(path);
    const AudioStream stream = audioStreamOf(format.get(), path);
    const AVCodecParameters &parameters = *format->streams[stream.index]->codecpar;
    SoundFileInfo info;
    // The codec's own name, not its decoder's ("mp3", not "mp3float").
    const FormatNames names =
        formatNamesOf(QString::fromUtf8(format->iformat->name),
                      QString::fromUtf8(avcodec_get_name(parameters.codec_id)), path);
    info.format = names.format;
    info.codec = names.codec;
    if (format->duration > 0)
        info.durationMs = av_rescale(format->duration, 1000, AV_TIME_BASE);
    info.channels = parameters.ch_layout.nb_channels;
    info.sampleRate = parameters.sample_rate;
    return info;
}

void read(const QString &path, int64_t maxSamples, const SampleSink &sink,
          const ReadingProgress &progress)
{
    // The reader is a temporary, so the file, decoder and resampler are released when it ends,
    // including when an exception is thrown.
    SoundReader(path, maxSamples, sink, progress).read();
}

} // namespace

extern "C" const SoundFileModule *soundloaderSoundFileModule()
{
    // The function-local static is initialised once, so every caller gets the same pointer, and it
    // stays valid.
    static const SoundFileModule module{probe, read};
    return &module;
}
