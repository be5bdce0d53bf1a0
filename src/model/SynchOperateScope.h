#pragma once

#include "model/QvliveModelLocator.h"

// While a received synchronised operation is applied, the views it drives may run the very code
// that sends that operation; those sends must not echo back to the room. The scope closes the
// model's send gate (`synchOperateContinue`) for its lifetime and gives it back its earlier
// state at the end, so the client's own next operation goes out.
class SynchOperateScope
{
public:
    explicit SynchOperateScope(QvliveModelLocator *model) : m_model(model), m_previous(model->synchOperateContinue())
    {
        m_model->setSynchOperateContinue(false);
    }
    ~SynchOperateScope() { m_model->setSynchOperateContinue(m_previous); }

    SynchOperateScope(const SynchOperateScope &) = delete;
    SynchOperateScope &operator=(const SynchOperateScope &) = delete;

private:
    QvliveModelLocator *m_model;
    bool m_previous;
};
