/*
 * Wraps one memory stream in a reader function that copies the loaded bytes out and turns a
 * resource error into a log line and false.
 */
#include "media/sound_files.h"

#include <memory>
#include <utility>

#include "media/log.h"
#include "media/resource_error.h"
#include "media/stg_memory_stream.h"

TSoundFileReader SoundFileReader(TStorage* storage, std::string folder) {
    // Copies of the reader share this stream, and `storage` must outlive them.
    auto stream = std::make_shared<TStgMemoryStream>(storage, std::move(folder));
    return [stream](const std::string& name, std::vector<uint8_t>& bytes) {
        try {
            if (!stream->Load(name)) return false;
        } catch (const TResourceError& error) {
            LogError(error.what());
            return false;
        }
        bytes.assign(stream->Data(), stream->Data() + stream->Size());
        stream->Clear();  // the bytes now belong to the decoder
        return true;
    };
}
