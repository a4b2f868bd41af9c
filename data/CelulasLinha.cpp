#include "CelulasLinha.h"

#include <QtAlgorithms>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "PedacosLinhas.h"
#include "VbDate.h"

namespace zorv {

namespace {

quint64 g_mudancas = 0;

// Eight bytes, each less than 0x80, as eight UTF-16 letters.
Q_ALWAYS_INLINE void Alarga(quint64 bytes, char16_t* d) {
#if defined(__SSE2__)
    const __m128i v = _mm_cvtsi64_si128(qint64(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
#else
    for (int j = 0; j < 8; ++j)
        d[j] = char16_t((bytes >> (8 * j)) & 0xFF);
#endif
}

// UTF-8 read exactly as QString::fromUtf8 reads it. Texts in Latin scripts are ASCII with a
// two-byte letter here and there: the ASCII runs go eight bytes at a time and the two-byte
// letters are decoded on the way; at anything else (a longer sequence, a byte that is not
// UTF-8, a byte order mark) Qt's decoder takes the whole text.
// Written into `r` when no one else holds it and it has room, or else into a string of its own.
Q_NEVER_INLINE void TextoUtf8(const char* texto, qsizetype tamanho, QString& r) {
    // Eight letters of room past the end: a run's eight are written before it is known how
    // many of them count.
    if (!r.isDetached() || r.capacity() < tamanho + 8) r = QString(tamanho + 8, Qt::Uninitialized);
    // The string is this one's alone: data() neither copies nor moves it.
    char16_t* const inicio = reinterpret_cast<char16_t*>(r.data());
    char16_t* d = inicio;
    const auto* p = reinterpret_cast<const uchar*>(texto);
    const uchar* const fim = p + tamanho;
    while (p < fim) {
        const qsizetype resta = fim - p;
        if (tamanho >= 8) {
            // The next eight bytes; near the end, the text's last eight moved down so that
            // the ones still to read come first (nothing is read outside the text).
            quint64 w;
            quint64 altos;
            if (resta >= 8) {
                std::memcpy(&w, p, 8);
                altos = w & 0x8080808080808080;
            } else {
                std::memcpy(&w, fim - 8, 8);
                w >>= 8 * (8 - resta);
                altos = w & 0x8080808080808080 & ((quint64(1) << (8 * resta)) - 1);
            }
            Alarga(w, d);
            if (!altos) {
                const qsizetype n = std::min<qsizetype>(resta, 8);
                p += n;
                d += n;
                continue;
            }
            // The ASCII letters before the first byte that is not.
            const int k = qCountTrailingZeroBits(altos) / 8;
            p += k;
            d += k;
        }
        const uchar c = *p;
        if (c < 0x80) {
            *d++ = c;
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF && fim - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *d++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else {
            r = QString::fromUtf8(texto, tamanho);
            return;
        }
    }
    // Within the room checked above: nothing is copied or moved.
    r.resize(d - inicio);
}

// A copy of a date variant given the day, which costs a third of making one anew.
Q_NEVER_INLINE QVariant DataVariant(double dias) {
    static const QVariant kData = QVariant::fromValue(VbDate());
    QVariant r(kData);
    // A small value is held in the variant itself: the copy's own, written in place. Were it
    // held apart and shared with the model, the copy would take its own first.
    void* valor = const_cast<void*>(r.constData());
    if (valor == kData.constData()) valor = r.data();
    *static_cast<VbDate*>(valor) = VbDate(dias);
    return r;
}

} // namespace

CelulasLinha::CelulasLinha(const QVector<QVariant>& valores) {
    Montagem m;
    m.Inicia(int(valores.size()));
    for (const QVariant& v : valores)
        m.Valor(v);
    *this = m.Conclui();
    Desprende();
}

size_t CelulasLinha::TamanhoBloco() const {
    const int n = size();
    size_t fim = size_t(InicioSlots(n)) + 8 * size_t(n);
    for (int i = 0; i < n; ++i) {
        const Tipo t = TipoDe(i);
        if (t != Tipo::Texto && t != Tipo::Bytes) continue;
        Faixa f;
        std::memcpy(&f, Bloco() + InicioSlots(n) + 8 * i, sizeof f);
        fim = std::max(fim, size_t(f.pos) + f.tamanho);
    }
    return fim;
}

void CelulasLinha::Desprende() {
    if (!bloco_) return;
    const size_t tamanho = TamanhoBloco();
    // The slots are read by memcpy, so the block needs no more than new's own alignment.
    std::shared_ptr<char[]> proprio(new char[tamanho]);
    std::memcpy(proprio.get(), Bloco(), tamanho);
    bloco_ = std::shared_ptr<const char>(proprio, proprio.get());
}

CelulasLinha& CelulasLinha::operator=(const CelulasLinha& outra) {
    bloco_ = outra.bloco_;
    outros_ = outra.outros_;
    ++g_mudancas;
    return *this;
}

CelulasLinha& CelulasLinha::operator=(CelulasLinha&& outra) noexcept {
    bloco_ = std::move(outra.bloco_);
    outros_ = std::move(outra.outros_);
    ++g_mudancas;
    return *this;
}

CelulasLinha& CelulasLinha::operator=(const QVector<QVariant>& valores) {
    return *this = CelulasLinha(valores);
}

CelulasLinha::operator QVector<QVariant>() const {
    const int n = size();
    QVector<QVariant> r(n);
    for (int i = 0; i < n; ++i)
        r[i] = at(i);
    return r;
}

QVariant CelulasLinha::Data(int i) const {
    return DataVariant(Numero(i));
}

QVariant CelulasLinha::Le(int i, QString& texto) const {
    Q_ASSERT(i >= 0 && i < size());
    const char* base = Bloco();
    const char* slot = base + InicioSlots(size()) + 8 * i;
    Faixa f;
    switch (TipoDe(i)) {
    case Tipo::Nulo:
        return QVariant();
    case Tipo::Numero: {
        double v;
        std::memcpy(&v, slot, sizeof v);
        return v;
    }
    case Tipo::Inteiro: {
        qint32 v;
        std::memcpy(&v, slot, sizeof v);
        return v;
    }
    case Tipo::Data: {
        double dias;
        std::memcpy(&dias, slot, sizeof dias);
        return DataVariant(dias);
    }
    case Tipo::Texto:
        std::memcpy(&f, slot, sizeof f);
        // An empty text reads as an empty string, not a null one, as the engines give it.
        if (!f.tamanho) return QString(QLatin1String(""));
        TextoUtf8(base + f.pos, f.tamanho, texto);
        return texto;
    case Tipo::Bytes:
        std::memcpy(&f, slot, sizeof f);
        return QByteArray(base + f.pos, f.tamanho);
    case Tipo::Outro: {
        qint32 k;
        std::memcpy(&k, slot, sizeof k);
        return outros_->valores.at(k);
    }
    }
    return QVariant();
}

void CelulasLinha::Define(int i, const QVariant& valor) {
    QVector<QVariant> v = *this;
    v[i] = valor;
    *this = v;
}

quint64 CelulasLinha::Mudancas() {
    return g_mudancas;
}

void CelulasLinha::Montagem::Inicia(int campos) {
    Comeca(campos);
}

CelulasLinha::Montagem::Escrita CelulasLinha::Montagem::Escrita::Amplia(Escrita e, size_t extra) {
    Montagem& m = *e.m_;
    m.fim_ = size_t(e.fim_ - e.bloco_);
    char* const bloco = m.NovoPedaco(extra);
    e.tipo_ = bloco + (e.tipo_ - e.bloco_);
    e.slot_ = bloco + (e.slot_ - e.bloco_);
    e.fim_ = bloco + m.fim_;
    e.bloco_ = bloco;
    e.limite_ = m.pedaco_.get() + m.capacidade_;
    return e;
}

char* CelulasLinha::Montagem::NovoPedaco(size_t extra) {
    // The row is built where it will stay: it moves only when it outgrows its piece. A result
    // starts in a small piece, so that a short one holds little, and goes on in large ones.
    const size_t tamanho = (fim_ + extra + 7) & ~size_t(7);
    size_t capacidade = pedaco_ ? PedacosLinhas::kGrande : PedacosLinhas::kPequeno;
    if (tamanho > capacidade) capacidade = std::max(PedacosLinhas::kGrande, tamanho);
    std::shared_ptr<char[]> novo = PedacosLinhas::Toma(capacidade);
    if (fim_) std::memcpy(novo.get(), pedaco_.get() + usado_, fim_);
    pedaco_ = std::move(novo);
    capacidade_ = capacidade;
    usado_ = 0;
    return pedaco_.get();
}

void CelulasLinha::Montagem::Valor(const QVariant& v) {
    if (!v.isValid()) return Nulo();
    switch (v.typeId()) {
    case QMetaType::Double:
        return Numero(v.toDouble());
    case QMetaType::Int:
        return Inteiro(v.toInt());
    case QMetaType::QString: {
        const QByteArray u = v.toString().toUtf8();
        return Texto(u.constData(), u.size());
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return Bytes(b.constData(), b.size());
    }
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<VbDate>()) return Data(v.value<VbDate>().Dias());
    const qint32 k[2] = {qint32(outros_.size()), 0};
    outros_.append(v);
    Marca(Tipo::Outro, k);
}

} // namespace zorv
