/*
 * Encodes a Pcm held in memory as one variable-bitrate Ogg Vorbis stream and writes it page by
 * page. Samples go in small blocks to the Vorbis analyser, and the Ogg stream gathers the
 * resulting packets into pages for WritePage. A failed write clears ok, which stops the encoding
 * loops and leads to the shared clean-up at the end.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace audiotool {

namespace {

constexpr int kBlock = 1024;

// FNV-1a of the file's name: the same on every machine.
int SerialFor(const std::string& file) {
    // Hashes only what follows the last slash, so the output directory does not change the bytes.
    const size_t slash = file.find_last_of('/');
    uint32_t hash = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended where char is signed.
    for (size_t i = slash == std::string::npos ? 0 : slash + 1; i < file.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(file[i])) * 16777619u;
    return static_cast<int>(hash & 0x7fffffff);
}

bool WritePage(std::FILE* out, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) ==
               static_cast<size_t>(page.body_len);
}

}  // namespace

bool WriteOgg(const Pcm& pcm, float quality, const std::string& file, std::string& error) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Both early returns clear only info, as no other Vorbis or Ogg state is set up yet.
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&info);
        error = file + ": Vorbis cannot encode " + std::to_string(pcm.channels) +
                " channel(s) at " + std::to_string(pcm.rate) + " Hz";
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"),
                                                        std::fclose);
    if (!out) {
        vorbis_info_clear(&info);
        error = file + ": cannot write";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "tilerise audiotool");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, SerialFor(file));

    bool ok = true;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces the headers out even if they do not fill a page, since Vorbis audio must
    // begin on a fresh page.
    ogg_page page;
    while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(out.get(), page);

    const size_t frames = pcm.frames();
    size_t done = 0;
    bool ended = false, finished = false;
    while (ok && !ended) {
        const size_t n = std::min<size_t>(kBlock, frames - done);
        // 2500 frames go in as 1024, 1024 and 452; the next pass finds 0 left and marks the end,
        // which also covers empty input.
        if (n == 0) {
            if (finished) break;
            vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
            finished = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buffer[c][i] = pcm.samples[(done + i) * static_cast<size_t>(pcm.channels) + c];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // The analyser looks ahead, so one write may yield no block or several.
        while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // A page points into the stream's own memory, so it is written before the next
                // stream call. The page with the last packet ends the outer loop.
                while (ok && ogg_stream_pageout(&stream, &page) != 0) {
                    ok = WritePage(out.get(), page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }

    // Undone in reverse order; info goes last because dsp refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!ok) error = file + ": write failed";
    return ok;
}

}  // namespace audiotool
