#pragma once

// Faults for the platform's file seam (CFileFaults.h) that fail one kind of operation from its
// nth call on (counting from 1) with one errno, as a disk that breaks and stays broken; every
// other operation runs. Installed for the life of the object.

#include "platform/CFileFaults.h"

class CFailingCall : public IFileFaults {
public:
    CFailingCall(EFileOp eOp, int nFrom, int nErrno) : m_eOp(eOp), m_nFrom(nFrom), m_nErrno(nErrno) {
        SetFileFaults(this);
    }
    ~CFailingCall() override { SetFileFaults(nullptr); }
    CFailingCall(const CFailingCall&) = delete;
    CFailingCall& operator=(const CFailingCall&) = delete;

    int Fault(const CFileCall& call) override {
        return call.m_eOp == m_eOp && ++m_nSeen >= m_nFrom ? m_nErrno : 0;
    }
    // How many calls of the operation were made (and failed or not).
    int Seen() const { return m_nSeen; }

private:
    EFileOp m_eOp;
    int m_nFrom;
    int m_nErrno;
    int m_nSeen = 0;
};
