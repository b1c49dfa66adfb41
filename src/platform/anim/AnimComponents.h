#pragma once
// Registers Animator for scene templates (called by RegisterEngineComponents).
void RegisterAnimComponents();
