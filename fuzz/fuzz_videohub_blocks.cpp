// The Videohub face's reading side: any bytes a network client sends, split
// anywhere, fall into blocks within the reader's limits, and every block is
// either a request whose indexes are in range or refused.

#include "control/videohub_protocol.h"

#include <cstdint>
#include <cstdlib>

using namespace ridadu;
using namespace ridadu::videohub;

namespace {
bool inRange(int index)
{
    return index >= 0 && index < Ports;
}

void check(const ReceivedBlock &block)
{
    if (block.lines.size() > MaxBlockLines || block.header.size() > MaxLineBytes + 1)
        std::abort();
    for (const QByteArray &line : block.lines)
        if (line.size() > MaxLineBytes + 1 || line.isEmpty() || line.contains('\n'))
            std::abort();
    const Request r = parseRequest(block);
    if (block.tooLong && r.kind != RequestKind::Refused)
        std::abort();
    for (const RouteLine &route : r.routes)
        if (!inRange(route.output) || !inRange(route.input))
            std::abort();
    for (const LabelLine &label : r.labels)
        if (!inRange(label.index))
            std::abort();
    for (const LockLine &lock : r.locks)
        if (!inRange(lock.output))
            std::abort();
    // What is sent back never lets a client's text end a line early.
    const QByteArray back = inputLabelsBlock(r.labels);
    if (back.count('\n') != qsizetype(r.labels.size()) + 2)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first byte chooses where the stream is cut, as a network would.
    const qsizetype piece = size > 0 ? 1 + data[0] % 64 : 1;
    BlockReader whole;
    BlockReader split;
    std::vector<ReceivedBlock> wholeBlocks = whole.feed(bytes);
    std::vector<ReceivedBlock> splitBlocks;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        for (ReceivedBlock &b : split.feed(bytes.sliced(at, std::min(piece, bytes.size() - at))))
            splitBlocks.push_back(std::move(b));
    if (wholeBlocks != splitBlocks)
        std::abort();
    for (const ReceivedBlock &block : wholeBlocks)
        check(block);
    return 0;
}
