// The SMTP reply reader over arbitrary bytes: the same replies whether the bytes come whole or
// cut at a point taken from the input, and every reply line free of CR LF.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "RespostaSMTP.h"

namespace {

QList<zorv::RespostaSMTP> Le(const QByteArray& a, const QByteArray& b, bool& excedido) {
    zorv::LeitorRespostaSMTP leitor;
    QList<zorv::RespostaSMTP> r;
    for (const QByteArray* p : {&a, &b}) {
        leitor.Acrescenta(*p);
        while (auto resposta = leitor.Proxima()) r.append(*resposta);
    }
    excedido = leitor.Excedido();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const qsizetype corte = bytes.isEmpty() ? 0 : data[0] % (bytes.size() + 1);

    bool excedidoInteiro = false, excedidoPartido = false;
    const QList<zorv::RespostaSMTP> inteiro = Le(bytes, QByteArray(), excedidoInteiro);
    const QList<zorv::RespostaSMTP> partido = Le(bytes.left(corte), bytes.mid(corte), excedidoPartido);
    for (const zorv::RespostaSMTP& r : inteiro) {
        if (r.linhas.isEmpty() || r.codigo < 0 || r.codigo > 999) std::abort();
        for (const QByteArray& l : r.linhas)
            if (l.contains("\r\n")) std::abort();
        (void)r.Textos();
        (void)r.Inicio();
    }
    if (!excedidoInteiro && !excedidoPartido) {
        if (inteiro.size() != partido.size()) std::abort();
        for (qsizetype i = 0; i < inteiro.size(); ++i)
            if (inteiro[i].codigo != partido[i].codigo || inteiro[i].linhas != partido[i].linhas) std::abort();
    }
    return 0;
}
