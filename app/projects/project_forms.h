#pragma once
// The forms of the projects and models: the project list, the model list and the data path
// tree, registered by the names their openers use.

// Registers SetJobName, SelectProject and SetDataPath.
void registerProjectForms();
