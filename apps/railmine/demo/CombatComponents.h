#pragma once
// Registers the demonstration's combat components for its templates:
// DemoEnemyView, ArrowShootCtrl, FireShootCtrl, PoiShootCtrl, BulletLauncher.

void RegisterCombatDemoComponents();
