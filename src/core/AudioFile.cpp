// AudioFile: the record's name and its scene-set fields.
#include "core/AudioFile.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Makes the sound record's fields settable from scene data under these names, and gives the record
// its name by borrowing the clip's. No separate name is stored, so the two cannot drift apart.
const bool registered = rt::RegisterStruct<AudioFile>("AudioFile")
                            .Field("audioClip", &AudioFile::audioClip)
                            .Field("audioMixerGroup", &AudioFile::audioMixerGroup)
                            .Field("isLoop", &AudioFile::isLoop)
                            .Field("pitch", &AudioFile::pitch)
                            .Field("stereoPan", &AudioFile::stereoPan)
                            .Field("spatialBlend", &AudioFile::spatialBlend)
                            .Field("spread", &AudioFile::spread)
                            .Field("volume", &AudioFile::volume)
                            .Done();
}  // namespace

const std::string& AudioFile::name() const {
    // Static because a reference is returned: a local string would be gone by the time the caller
    // read it.
    static const std::string kNone;
    return audioClip ? audioClip->name : kNone;
}
