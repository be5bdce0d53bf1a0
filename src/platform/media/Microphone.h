#pragma once

#include "platform/media/AudioCodec.h"
#include "platform/media/AudioEncoder.h"
#include "platform/media/AudioProcessing.h"

#include <QMutex>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>

namespace platform::media {

class AudioProcessor;
class AudioSource;

// One microphone as the product sees it: name and position in the device list, the codec and
// its settings, the processing (gain, silence level and time-out, noise suppression, echo
// suppression and the enhanced options), whether the user refused it, and its activity level.
// Capture runs while at least one stream holds it; processing runs on the capture thread and
// the processed samples arrive through `samplesProcessed`.
class Microphone : public QObject
{
    Q_OBJECT
public:
    // The enhanced (echo-cancelling) options.
    struct EnhancedOptions
    {
        QString mode = QStringLiteral("fullDuplex");
        bool autoGain = false;
        int echoPath = 128;             // ms
        bool nonLinearProcessing = false;
    };

    Microphone(const QString &name, int index, bool enhanced, AudioSource *source, QObject *parent = nullptr);
    ~Microphone() override;

    QString name() const { return m_name; }
    int index() const { return m_index; }
    bool enhanced() const { return m_enhanced; }
    bool muted() const;

    void setCodec(AudioCodec codec);
    AudioCodec codec() const { return m_encoder.codec; }
    // Nellymoser's rate in kHz.
    void setRate(int kHz);
    int rate() const { return m_encoder.rateKHz; }
    void setEncodeQuality(int quality);
    int encodeQuality() const { return m_encoder.speexQuality; }
    void setFramesPerPacket(int frames);
    int framesPerPacket() const { return m_encoder.framesPerPacket; }
    void setNoiseSuppressionLevel(int db);
    int noiseSuppressionLevel() const { return m_processing.noiseSuppressionDb; }
    void setSilenceLevel(int level, int timeoutMs);
    int silenceLevel() const { return m_processing.silenceLevel; }
    int silenceTimeout() const { return m_processing.silenceTimeoutMs; }
    void setGain(int gain);
    int gain() const { return m_processing.gain; }
    void setUseEchoSuppression(bool on);
    bool useEchoSuppression() const { return m_processing.echoSuppression; }
    void setEnhancedOptions(const EnhancedOptions &options);
    EnhancedOptions enhancedOptions() const { return m_options; }
    // Whether the microphone is heard on the local loudspeaker; never here, so only kept.
    void setLoopBack(bool on) { m_loopBack = on; }
    bool loopBack() const { return m_loopBack; }

    AudioEncoder::Settings encoderSettings() const { return m_encoder; }
    int sampleRate() const { return AudioCodecInfo::sampleRate(m_encoder.codec, m_encoder.rateKHz); }

    // 0..100 while capturing; 0 otherwise.
    int activityLevel() const { return m_users > 0 ? m_level.load() : 0; }

    void acquire();
    void release();

Q_SIGNALS:
    // Processed samples (16-bit mono at `sampleRate()`), only while the microphone is not silent.
    void samplesProcessed(const QByteArray &pcm, qint64 capturedMs);
    void settingsChanged();

private:
    void apply();
    void configureProcessor();
    void startCapture();

    QString m_name;
    int m_index;
    bool m_enhanced;
    QPointer<AudioSource> m_source;
    AudioEncoder::Settings m_encoder;
    AudioProcessing m_processing;
    EnhancedOptions m_options;
    bool m_loopBack = false;
    int m_users = 0;
    int m_capturingRate = 0;
    QMetaObject::Connection m_connection;
    // Shared with the capture thread.
    std::shared_ptr<QMutex> m_mutex = std::make_shared<QMutex>();
    std::shared_ptr<AudioProcessor> m_processor;
    std::atomic<int> m_level{0};
};

} // namespace platform::media
