#pragma once
// What the save, cancel, insert and delete commands share: the transaction with its lock
// waits, failures as triples, the error box and the wait cursor.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "GErro.h"

namespace zorv {

class FormContract;
class GConnection;
class GDataBase;

// A failure of a command's step: from an error raised, or from a non-empty answer of
// Executar (never waited out as a lock).
struct Falha {
    QString origem;
    long numero = 0;
    QString descricao;
};

// Throws the answer of Executar as a Falha when it is not empty.
void Responde(const QString& resposta);

// Runs the work; any failure is ignored.
void Ignora(const std::function<void()>& trabalho) noexcept;

// Runs a step whose error the routine ignores; a failure of another kind still goes on.
template <typename F> void IgnoraErro(F&& passo) {
    try {
        passo();
    } catch (const GErro&) {
    }
}

// The transaction of one save or delete, on the application's connection (else the form's
// database). Its steps run under a nested level, so a lock or a vanished row leaves the
// transaction usable. A lock error waits 3 seconds (the busy flag set meanwhile) and runs the
// step again, at most 10 times for the whole command; other failures are thrown as Falha.
class Transacao {
public:
    explicit Transacao(FormContract* form);
    void Inicia();
    // A step under its own savepoint, so that a lock wait or a restart can run it again from a
    // clean state. `comPonto` false: the step writes nothing, so there is nothing to undo.
    void Passo(const std::function<void()>& trabalho, bool comPonto = true);
    void Confirma();
    // Rolls back what is open; never raises.
    void Desfaz() noexcept;
    bool Aberta() const { return aberta_; }
    int Esperas() const { return tentativas_; }

private:
    void ComEspera(const std::function<void()>& trabalho, bool aninhado);
    void Begin();
    void Commit();
    void Rollback();

    GConnection* conexao_ = nullptr;
    GDataBase* banco_ = nullptr;
    int tentativas_ = 0;
    bool aberta_ = false;
};

// Executar's answer shown: a message after a beep in a stop box, a triple in the error box.
void MostraResposta(const QString& resposta, const QString& funcao);
// The error box with the failure; `mensagem` is the box's own line.
void MostraFalha(const Falha& falha, const QString& funcao, const QString& mensagem = {});

// The hourglass while a command runs.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

} // namespace zorv
