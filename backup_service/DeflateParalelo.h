#pragma once
#include <QByteArray>
#include <deque>
#include <functional>
#include <future>
#include <zlib.h>

namespace zorv {

// One raw deflate stream (as a zip entry holds it) made on several cores: the input is cut
// into pieces, each deflated on its own with the 32 KiB before it as preset dictionary and
// ended on a byte boundary (a sync flush; the last piece ends the stream). Written in order,
// the pieces form one stream any inflater reads; the CRC-32 of the input comes along.
class DeflateParalelo {
public:
    // Receives each finished piece, in order; false stops the stream.
    using Grava = std::function<bool(const QByteArray&)>;

    static constexpr qsizetype kPedaco = 256 * 1024;

    DeflateParalelo(int nivel, Grava grava);
    DeflateParalelo(const DeflateParalelo&) = delete;
    DeflateParalelo& operator=(const DeflateParalelo&) = delete;

    // False once a piece failed to deflate or to be written.
    bool Acrescenta(const char* dados, qsizetype n);
    // Deflates what is left as the stream's end and writes every piece still pending.
    bool Termina();

    uLong Crc() const { return crc_; }
    qint64 Tamanho() const { return tamanho_; }

private:
    struct Resultado {
        QByteArray saida;
        uLong crc = 0;
        qsizetype tamanho = 0;
        bool ok = false;
    };
    static Resultado Deflate(int nivel, QByteArray dados, QByteArray dicionario, bool ultimo);
    void Despacha(bool ultimo);
    bool GravaPrimeiro();

    int nivel_;
    Grava grava_;
    int maximoPendentes_;
    QByteArray pedaco_;
    QByteArray dicionario_;
    // A future of std::async waits for its thread when destroyed: no piece outlives the stream.
    std::deque<std::future<Resultado>> pendentes_;
    uLong crc_;
    qint64 tamanho_ = 0;
    bool ok_ = true;
};

} // namespace zorv
