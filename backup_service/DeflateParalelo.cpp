/*
 * Compresses a byte stream into one raw deflate stream using several threads. Acrescenta fills 256
 * KiB pieces and hands each full one to std::async. Termina sends the remainder as the final
 * piece. GravaPrimeiro collects the results strictly in order, passes each to the writer and
 * merges the pieces' CRC-32s. Each piece gets the previous piece's last 32 KiB as its dictionary.
 */
#include "DeflateParalelo.h"

#include <algorithm>
#include <sched.h>

namespace zorv {

namespace {

// Deflate's window: a longer preset dictionary would add nothing.
constexpr qsizetype kJanela = 32768;

// The cores this process may run on, at most four: the service shares the machine.
int Nucleos() {
    cpu_set_t conjunto;
    CPU_ZERO(&conjunto);
    // A failed query counts as one core.
    const int n = ::sched_getaffinity(0, sizeof conjunto, &conjunto) == 0 ? CPU_COUNT(&conjunto) : 1;
    return std::clamp(n, 1, 4);
}

} // namespace

DeflateParalelo::DeflateParalelo(int nivel, Grava grava)
    : nivel_(nivel), grava_(std::move(grava)), maximoPendentes_(2 * Nucleos()), crc_(crc32(0, nullptr, 0)) {
    pedaco_.reserve(kPedaco);
}

bool DeflateParalelo::Acrescenta(const char* dados, qsizetype n) {
    while (ok_ && n > 0) {
        const qsizetype parte = std::min(n, kPedaco - pedaco_.size());
        pedaco_.append(dados, parte);
        dados += parte;
        n -= parte;
        if (pedaco_.size() == kPedaco) Despacha(false);
        // Waits on the oldest piece, so memory stays bounded and output keeps its order.
        while (ok_ && qsizetype(pendentes_.size()) >= maximoPendentes_)
            GravaPrimeiro();
    }
    return ok_;
}

bool DeflateParalelo::Termina() {
    // Sent even when empty, so Z_FINISH still writes the stream's final block.
    if (ok_) Despacha(true);
    while (ok_ && !pendentes_.empty())
        GravaPrimeiro();
    return ok_;
}

void DeflateParalelo::Despacha(bool ultimo) {
    // Only full pieces come before others, so the next one's dictionary is always whole.
    QByteArray proximoDicionario = pedaco_.right(kJanela);
    pendentes_.push_back(std::async(std::launch::async, &DeflateParalelo::Deflate, nivel_, std::move(pedaco_),
                                    dicionario_, ultimo));
    dicionario_ = std::move(proximoDicionario);
    pedaco_ = QByteArray();
    pedaco_.reserve(kPedaco);
}

bool DeflateParalelo::GravaPrimeiro() {
    Resultado r = pendentes_.front().get();
    pendentes_.pop_front();
    ok_ = r.ok && grava_(r.saida);
    if (ok_) {
        // Joins the running CRC with this piece's as if computed over both, using the piece's
        // length.
        crc_ = crc32_combine(crc_, r.crc, z_off_t(r.tamanho));
        tamanho_ += r.tamanho;
    }
    return ok_;
}

DeflateParalelo::Resultado DeflateParalelo::Deflate(int nivel, QByteArray dados, QByteArray dicionario,
                                                    bool ultimo) {
    Resultado r;
    r.tamanho = dados.size();
    r.crc =
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(dados.constData()), uInt(dados.size()));
    z_stream z{};
    // Negative window bits give raw deflate with no zlib header or trailer; a failed init leaves
    // ok false.
    if (deflateInit2(&z, nivel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return r;
    if (!dicionario.isEmpty())
        deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dicionario.constData()),
                             uInt(dicionario.size()));
    r.saida.resize(qsizetype(deflateBound(&z, uLong(dados.size()))) + 64);
    z.next_in = reinterpret_cast<Bytef*>(dados.data());
    z.avail_in = uInt(dados.size());
    for (;;) {
        // Recomputed each round, as the resize below may move the buffer.
        z.next_out = reinterpret_cast<Bytef*>(r.saida.data()) + z.total_out;
        z.avail_out = uInt(r.saida.size() - qsizetype(z.total_out));
        const int codigo = deflate(&z, ultimo ? Z_FINISH : Z_SYNC_FLUSH);
        if (codigo == Z_STREAM_ERROR) break;
        // Done when the stream ended, or (a sync flush) when output room was left over.
        if (ultimo ? codigo == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0) {
            r.ok = true;
            break;
        }
        r.saida.resize(r.saida.size() * 2);
    }
    // Trims the buffer to the bytes deflate actually wrote.
    r.saida.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return r;
}

} // namespace zorv
