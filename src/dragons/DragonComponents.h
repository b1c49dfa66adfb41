#pragma once
// Registers the dragon window for its template "ui/Win_DragonsWindow".

void RegisterDragonComponents();
