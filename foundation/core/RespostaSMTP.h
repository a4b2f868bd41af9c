#pragma once
#include <QByteArray>
#include <QList>
#include <optional>

namespace zorv {

// One whole server reply: the lines without their CR LF, and the code of the final line.
struct RespostaSMTP {
    // The final line's first three characters as a number when all three are digits, else 0.
    int codigo = 0;
    QList<QByteArray> linhas;

    // The final line's first three characters ("+OK", "-ER" for POP3), possibly shorter.
    QByteArray Inicio() const;
    // Each line's text after the code and its separator ("250-SIZE 100" gives "SIZE 100").
    QList<QByteArray> Textos() const;
    // All lines joined by CR LF, as they came.
    QByteArray Texto() const;
};

// Reads SMTP (and POP3) replies from the bytes a server sends, however they are split across
// reads: complete lines are cut at CR LF, and a reply ends at a line whose fourth character is
// not "-" (a blank, or the end of a line as short as "250"). POP3 replies are one line each,
// and "+OK text" never has "-" in fourth place, so the same rule reads them.
class LeitorRespostaSMTP {
public:
    // A server may not make us hold more than this in a line or a reply.
    static constexpr qsizetype MaxLinha = 8192;
    static constexpr qsizetype MaxLinhasResposta = 1000;

    void Acrescenta(const QByteArray& bytes);
    // The next complete reply, in the order they came; nothing while none is complete.
    std::optional<RespostaSMTP> Proxima();
    // True once the server sent a line or a reply beyond the limits above; the reader then
    // holds nothing and gives no more replies until Limpa().
    bool Excedido() const { return excedido_; }
    void Limpa();

private:
    QByteArray buffer_;
    qsizetype inicio_ = 0;     // first byte of buffer_ not yet given out
    QList<QByteArray> linhas_; // lines of the reply being read
    QList<RespostaSMTP> prontas_;
    bool excedido_ = false;

    void Separa();
};

} // namespace zorv
