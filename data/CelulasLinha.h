#pragma once
#include <QByteArray>
#include <QSharedData>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace zorv {

// The values of one row held in memory, packed in one block: per cell a kind and an 8-byte
// slot (a number, a date's days, or where its bytes lie), then the bytes of texts (UTF-8,
// turned into a QString only when read) and blobs. A value of any other shape is kept whole
// beside the block, so every value reads back as it was given: QString, double, int,
// VbDate, QByteArray, or an invalid QVariant for Null. Blocks are laid one after another in
// large shared pieces of memory, so that a long fetch neither allocates nor frees per row.
class CelulasLinha {
public:
    enum class Tipo : quint8 { Nulo, Numero, Inteiro, Data, Texto, Bytes, Outro };

    CelulasLinha() = default;
    CelulasLinha(const QVector<QVariant>& valores);
    CelulasLinha(const CelulasLinha&) = default;
    CelulasLinha(CelulasLinha&&) noexcept = default;
    CelulasLinha& operator=(const CelulasLinha& outra);
    CelulasLinha& operator=(CelulasLinha&& outra) noexcept;
    CelulasLinha& operator=(const QVector<QVariant>& valores);
    // The values one by one, for code that edits a row as a list.
    operator QVector<QVariant>() const;

    int size() const {
        if (!bloco_) return 0;
        qint32 n;
        std::memcpy(&n, Bloco(), sizeof n);
        return n;
    }
    QVariant at(int i) const {
        QString texto;
        return Le(i, texto);
    }
    // The same, with a text written into `texto` when no one holds that string any more (a
    // text read before and let go), instead of a string of its own, and handed out as a copy
    // of it: a walk reading a field at every row then takes no memory for it.
    QVariant Le(int i, QString& texto) const;
    Tipo TipoDe(int i) const { return Tipo(quint8(bloco_.get()[kInicioTipos + i])); }
    bool Nula(int i) const { return TipoDe(i) == Tipo::Nulo; }
    // The slot of a Numero, Inteiro or Data cell as a double (the date's days).
    double Numero(int i) const {
        const char* slot = Bloco() + InicioSlots(size()) + 8 * i;
        if (TipoDe(i) == Tipo::Inteiro) {
            qint32 v;
            std::memcpy(&v, slot, sizeof v);
            return v;
        }
        double v;
        std::memcpy(&v, slot, sizeof v);
        return v;
    }
    // A Data cell's value, as `at` gives it.
    QVariant Data(int i) const;
    void Define(int i, const QVariant& valor);
    // Moves the block into memory of its own, sized to it: a row kept alone (read again by
    // its key, or built from a list) then holds no whole shared piece.
    void Desprende();

    // Counts every change of a row's values after it was built, in any recordset: an order
    // built over rows is still good while the count stands.
    static quint64 Mudancas();

    // Builds one row cell by cell, in field order, reusing its buffer from row to row. The
    // steps taken for every cell of a fetch are inline.
    class Montagem {
    public:
        void Inicia(int campos);
        void Nulo() { Marca(Tipo::Nulo, quint64(0)); }
        void Numero(double v) { Marca(Tipo::Numero, v); }
        void Inteiro(qint32 v) {
            const qint32 slot[2] = {v, 0};
            Marca(Tipo::Inteiro, slot);
        }
        void Data(double dias) { Marca(Tipo::Data, dias); }
        void Texto(const char* utf8, qsizetype tamanho) { Acrescenta(Tipo::Texto, utf8, tamanho); }
        void Bytes(const char* dados, qsizetype tamanho) { Acrescenta(Tipo::Bytes, dados, tamanho); }
        // Any value, typed by its own kind (as a row given as a list is).
        void Valor(const QVariant& v);
        CelulasLinha Conclui() {
            Q_ASSERT(atual_ == campos_);
            CelulasLinha c;
            c.bloco_ = std::shared_ptr<const char>(pedaco_, pedaco_.get() + usado_);
            if (!outros_.isEmpty()) [[unlikely]]
                c.outros_ = new Outros(std::exchange(outros_, QVector<QVariant>()));
            // Blocks start at multiples of 8, so that their slots stay aligned.
            usado_ = std::min(capacidade_, usado_ + ((fim_ + 7) & ~size_t(7)));
            fim_ = 0;
            return c;
        }

        // A row written in place cell after cell by a fetch, with the same steps as the
        // Montagem's own, but keeping where the row is in pointers of its own, which the
        // compiler holds in registers across the engine's calls: where the row starts, where
        // the next cell's kind and slot go, where its bytes end and where the piece ends.
        // Fecha ends the row, before Conclui.
        class Escrita {
        public:
            Q_ALWAYS_INLINE Escrita(Montagem& m, int campos) : m_(&m) {
                m.Comeca(campos);
                bloco_ = m.pedaco_.get() + m.usado_;
                tipo_ = bloco_ + kInicioTipos;
                slot_ = bloco_ + m.inicioSlots_;
                fim_ = bloco_ + m.fim_;
                limite_ = m.pedaco_.get() + m.capacidade_;
            }
            void Nulo() { Fixa(Tipo::Nulo, quint64(0)); }
            void Numero(double v) { Fixa(Tipo::Numero, v); }
            void Inteiro(qint32 v) {
                const qint32 slot[2] = {v, 0};
                Fixa(Tipo::Inteiro, slot);
            }
            void Data(double dias) { Fixa(Tipo::Data, dias); }
            void Texto(const char* utf8, qsizetype tamanho) { Varia(Tipo::Texto, utf8, size_t(tamanho)); }
            void Bytes(const char* dados, qsizetype tamanho) { Varia(Tipo::Bytes, dados, size_t(tamanho)); }
            void Fecha() {
                m_->fim_ = size_t(fim_ - bloco_);
                m_->atual_ = m_->campos_;
            }

        private:
            template <class T> void Fixa(Tipo t, const T& slot) {
                static_assert(sizeof(T) == 8);
                *tipo_++ = char(t);
                std::memcpy(slot_, &slot, 8);
                slot_ += 8;
            }
            void Varia(Tipo t, const char* dados, size_t tamanho) {
                // Passed and given back by value, so that the pointers stay out of memory.
                if (size_t(limite_ - fim_) < tamanho) *this = Amplia(*this, tamanho);
                const Faixa f{quint32(fim_ - bloco_), quint32(tamanho)};
                Fixa(t, f);
                Copia(fim_, dados, tamanho);
                fim_ += tamanho;
            }
            // Most texts of a row are short: copied here with a few loads and stores, which
            // may overlap, instead of a call.
            static void Copia(char* d, const char* o, size_t n) {
                if (n >= 8 && n <= 16) {
                    quint64 a, b;
                    std::memcpy(&a, o, 8);
                    std::memcpy(&b, o + n - 8, 8);
                    std::memcpy(d, &a, 8);
                    std::memcpy(d + n - 8, &b, 8);
                } else if (n >= 4 && n < 8) {
                    quint32 a, b;
                    std::memcpy(&a, o, 4);
                    std::memcpy(&b, o + n - 4, 4);
                    std::memcpy(d, &a, 4);
                    std::memcpy(d + n - 4, &b, 4);
                } else if (n) {
                    std::memcpy(d, o, n);
                }
            }
            // The row written so far moved to a piece with room for `extra` more bytes.
            static Escrita Amplia(Escrita e, size_t extra);

            Montagem* m_;
            char* bloco_;
            char* tipo_;
            char* slot_;
            char* fim_;
            char* limite_;
        };

    private:
        // Room for `extra` more bytes of the row being built, which moves to a new piece
        // when the current one is full; answers where the row starts.
        char* Garante(size_t extra) {
            return usado_ + fim_ + extra <= capacidade_ ? pedaco_.get() + usado_ : NovoPedaco(extra);
        }
        char* NovoPedaco(size_t extra);
        // Starts a row: its cell count, and the padding after the kinds zeroed (the 8 bytes
        // before the slots, which the kinds written next partly cover again).
        void Comeca(int campos) {
            campos_ = campos;
            atual_ = 0;
            inicioSlots_ = size_t(InicioSlots(campos));
            fim_ = 0;
            const size_t cabeca = inicioSlots_ + 8 * size_t(campos);
            char* bloco = Garante(cabeca);
            std::memset(bloco + inicioSlots_ - 8, 0, 8);
            const qint32 n = campos;
            std::memcpy(bloco, &n, sizeof n);
            fim_ = cabeca;
            outros_.clear();
        }
        template <class T> void Marca(Tipo t, const T& slot) {
            static_assert(sizeof(T) == 8);
            Q_ASSERT(atual_ < campos_);
            char* bloco = pedaco_.get() + usado_;
            bloco[kInicioTipos + atual_] = char(t);
            std::memcpy(bloco + inicioSlots_ + 8 * size_t(atual_), &slot, 8);
            ++atual_;
        }
        void Acrescenta(Tipo t, const char* dados, qsizetype tamanho) {
            const Faixa f{quint32(fim_), quint32(tamanho)};
            if (tamanho > 0) std::memcpy(Garante(size_t(tamanho)) + fim_, dados, size_t(tamanho));
            fim_ += size_t(tamanho);
            Marca(t, f);
        }
        std::shared_ptr<char[]> pedaco_;
        size_t capacidade_ = 0;
        // Where the row being built starts in the piece, and its bytes so far.
        size_t usado_ = 0;
        size_t fim_ = 0;
        size_t inicioSlots_ = 0;
        QVector<QVariant> outros_;
        int campos_ = 0;
        int atual_ = 0;
    };

    // The block: the cell count, a kind byte per cell, padding to 8, an 8-byte slot per cell,
    // then the bytes of texts and blobs, which a slot finds by offset and size.
    static constexpr int kInicioTipos = int(sizeof(qint32));
    static constexpr int InicioSlots(int campos) { return (kInicioTipos + campos + 7) & ~7; }

private:
    struct Faixa {
        quint32 pos;
        quint32 tamanho;
    };
    // The values of other shapes, rare, behind one pointer so that a row stays small.
    struct Outros : QSharedData {
        explicit Outros(QVector<QVariant> v) : valores(std::move(v)) {}
        const QVector<QVariant> valores;
    };
    const char* Bloco() const { return bloco_.get(); }
    size_t TamanhoBloco() const;
    std::shared_ptr<const char> bloco_;
    QExplicitlySharedDataPointer<Outros> outros_;
};

} // namespace zorv
