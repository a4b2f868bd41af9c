/*
 * Cuts the bytes a server sends into CR LF lines and groups them into replies. Acrescenta appends
 * to buffer_ and runs Separa, which reads complete lines from inicio_ and gathers them in linhas_
 * until one ends the reply, then queues a RespostaSMTP in prontas_ for Proxima to hand out in
 * order. When a limit is broken, all state is dropped and excedido_ is set. Acrescenta then
 * ignores every later byte until Limpa.
 */
#include "RespostaSMTP.h"

namespace zorv {

namespace {

bool Digito(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

QByteArray RespostaSMTP::Inicio() const {
    return linhas.isEmpty() ? QByteArray() : linhas.last().left(3);
}

QList<QByteArray> RespostaSMTP::Textos() const {
    QList<QByteArray> t;
    t.reserve(linhas.size());
    for (const QByteArray& l : linhas) t.append(l.mid(4));
    return t;
}

QByteArray RespostaSMTP::Texto() const {
    return linhas.join("\r\n");
}

void LeitorRespostaSMTP::Acrescenta(const QByteArray& bytes) {
    if (excedido_ || bytes.isEmpty()) return;
    buffer_.append(bytes);
    Separa();
}

void LeitorRespostaSMTP::Separa() {
    for (;;) {
        const qsizetype fim = buffer_.indexOf("\r\n", inicio_);
        if (fim < 0) break;
        // The length is checked before the line is copied, so an 8193-byte line is refused without
        // being stored. A reply already holding 1000 lines refuses its next line.
        if (fim - inicio_ > MaxLinha || linhas_.size() >= MaxLinhasResposta) {
            // Limpa resets excedido_, so the flag must be set after it.
            Limpa();
            excedido_ = true;
            return;
        }
        QByteArray linha = buffer_.mid(inicio_, fim - inicio_);
        inicio_ = fim + 2;
        // A line of exactly "250" ends the reply, while "250-SIZE" continues it.
        const bool continua = linha.size() > 3 && linha[3] == '-';
        linhas_.append(std::move(linha));
        if (continua) continue;

        RespostaSMTP r;
        const QByteArray& ultima = linhas_.last();
        // Without three leading digits (a POP3 "+OK", for instance) codigo stays 0.
        if (ultima.size() >= 3 && Digito(ultima[0]) && Digito(ultima[1]) && Digito(ultima[2]))
            r.codigo = (ultima[0] - '0') * 100 + (ultima[1] - '0') * 10 + (ultima[2] - '0');
        r.linhas = std::move(linhas_);
        // The moved-from list is cleared so the next reply starts from a known empty state.
        linhas_.clear();
        prontas_.append(std::move(r));
    }
    // A tail with no CR LF yet is also bounded, so a server that never ends a line cannot grow
    // buffer_ without limit.
    if (buffer_.size() - inicio_ > MaxLinha) {
        Limpa();
        excedido_ = true;
        return;
    }
    // Drop what was consumed once it is most of the buffer, so a long session stays small.
    if (inicio_ > 0 && inicio_ * 2 >= buffer_.size()) {
        buffer_.remove(0, inicio_);
        inicio_ = 0;
    }
}

std::optional<RespostaSMTP> LeitorRespostaSMTP::Proxima() {
    if (prontas_.isEmpty()) return std::nullopt;
    return prontas_.takeFirst();
}

void LeitorRespostaSMTP::Limpa() {
    buffer_.clear();
    inicio_ = 0;
    linhas_.clear();
    prontas_.clear();
    excedido_ = false;
}

} // namespace zorv
