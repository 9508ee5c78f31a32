/*
 * Flattens a manipulator's properties into one sequence of descriptions with full path names. The
 * constructor and Next pick a top-level property and ComputeCurrent either describes it or,
 * through Enter, opens an inner walk whose entries TakeNested renames. pCurrent is the shared
 * result: it is null whenever there is no entry to give.
 */
#include "ui/manipulators/ManipulatorIterator.h"

#include "base/StringFormat.h"

CManipulatorIterator::CManipulatorIterator(CManipulator* manipulator)
    : pManipulator(manipulator), pClass(manipulator != nullptr ? manipulator->GetClassTable() : nullptr) {
    if (pClass == nullptr || pClass->names.empty())
        return;
    sPrefix = pClass->names.front();
    // The lookup cannot miss, because AddProperty puts each name into both the map and the list.
    pProperty = pClass->properties.at(sPrefix);
    ComputeCurrent();
}

bool CManipulatorIterator::IsEnd() {
    return pClass == nullptr || nPosition >= pClass->names.size() || pCurrent == nullptr;
}

void CManipulatorIterator::ComputeCurrent() {
    pCurrent = nullptr;
    if (!pProperty)
        return;
    if (pProperty->kind == PROPERTY_VALUE) {
        sFullName = sPrefix;
        oDescription = {sFullName.c_str(), pProperty->type, pProperty->values, pProperty->displayKind};
        pCurrent = &oDescription;
        return;
    }
    // A nested object is entered once, at -1; when AdvanceNested raises the index to 0, Enter
    // refuses it. An array counts 0, 1, 2 until GetNested gives null.
    nIndex = pProperty->kind == PROPERTY_NESTED ? -1 : 0;
    Enter();
}

void CManipulatorIterator::Enter() {
    pCurrent = nullptr;
    const bool nested = pProperty->kind == PROPERTY_NESTED && nIndex == -1;
    const bool element = pProperty->kind == PROPERTY_ARRAY && nIndex >= 0;
    if (!nested && !element)
        return;
    const CRefPtr<IManipulator> inner = pManipulator->GetNested(pProperty, nIndex);
    if (!inner)
        return;
    pNested = inner->CreateIterator();
    // An element without entries is skipped: AdvanceNested raises the index and calls Enter again.
    if (pNested->IsEnd())
        AdvanceNested();
    else
        TakeNested();
}

void CManipulatorIterator::TakeNested() {
    const SPropertyDesc* inner = pNested->GetCurrent();
    const std::string under =
        pProperty->kind == PROPERTY_ARRAY ? sPrefix + FormatString("[%d].", nIndex) : sPrefix + ".";
    // Element 2 of "States" with the inner name "Text" gives "States[2].Text", a path that
    // GetValue can resolve.
    sFullName = under + (inner->name != nullptr ? inner->name : "");
    oDescription = {sFullName.c_str(), inner->type, inner->values, inner->displayKind};
    pCurrent = &oDescription;
}

void CManipulatorIterator::AdvanceNested() {
    if (!pNested->IsEnd() && pNested->Next()) {
        TakeNested();
        return;
    }
    ++nIndex;
    pNested = nullptr;
    Enter();
}

bool CManipulatorIterator::Next() {
    if (pNested) {
        AdvanceNested();
        if (pCurrent != nullptr)
            return true;
    }
    // The inner walk is used up or there was none, so its state is reset before the next top-level
    // property.
    nIndex = -1;
    pNested = nullptr;
    pProperty = nullptr;
    sPrefix.clear();
    pCurrent = nullptr;
    if (pClass == nullptr || ++nPosition >= pClass->names.size())
        return false;
    sPrefix = pClass->names[nPosition];
    pProperty = pClass->properties.at(sPrefix);
    ComputeCurrent();
    return pCurrent != nullptr;
}
